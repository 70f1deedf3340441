// The report writer.
//
// Every printed round is three blocks of fixed size, each a text filled up
// with NUL bytes: the header (name, course, date, length, rating) of 256
// bytes, the par line and the score line of 79 bytes each. After every
// seventh round comes a page break, form feed and NUL. For AllData every
// round read counts toward the page break, printed or not; the other kinds
// count the rounds they print.
//
// COURSE.DAT is read once per report into a table in which the last record
// of a name counts, so a report costs one pass over each file. A round whose
// course is not in the table prints an empty length and rating and pars of
// 0, never the data of an earlier round's course. AllData prints nothing
// until a first round's course has been found.
//
// PRINT.DAT is collected in memory and written a mebibyte at a time; every
// write is checked, and a report that cannot be written whole is removed
// rather than printed in part.
#include "reports/report.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "registers/records.h"
#include "reports/spool.h"
#include "rounds/roundrecord.h"

namespace
{

constexpr std::size_t HEADER_BLOCK = 256;
constexpr std::size_t LINE_BLOCK = 79;
constexpr char PAGE_BREAK[2] = {'\f', '\0'};
constexpr int ROUNDS_PER_PAGE = 7;
// PRINT.DAT goes to the disk in pieces of this size.
constexpr std::size_t FLUSH_SIZE = 1u << 20;

// Room in the buffer past FLUSH_SIZE: one round and its page break.
constexpr std::size_t ROUND_ROOM = HEADER_BLOCK + 2 * LINE_BLOCK + sizeof PAGE_BREAK;

// The report file being written: an open handle, the bytes not yet
// written (buffer[0, used)), and the first failure. The buffer is made
// once; the blocks are written into it in place.
struct ReportFile {
    HFILE handle = NULLHANDLE;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    APIRET rc = NO_ERROR;
};

void Flush(ReportFile &file)
{
    if (file.rc != NO_ERROR || file.used == 0)
        return;
    ULONG written = 0;
    APIRET rc = DosWrite(file.handle, file.buffer.get(), static_cast<ULONG>(file.used), &written);
    if (rc == NO_ERROR && written != file.used)
        rc = ERROR_FILE_NOT_COMPLETE;
    file.rc = rc;
    file.used = 0;
}

// Where the next `size` bytes of the report go; the caller fills them all.
// There is always room for one round: the buffer is flushed after a round
// once it holds FLUSH_SIZE bytes.
char *Room(ReportFile &file, std::size_t size)
{
    char *at = file.buffer.get() + file.used;
    file.used += size;
    return at;
}

// The text of one block as it is put together. Like snprintf into the
// block, a text as long as the block or longer is cut to leave at least one
// NUL.
struct BlockText {
    char text[HEADER_BLOCK];
    std::size_t length = 0;
    std::size_t capacity; // the block's size less its last NUL
    explicit BlockText(std::size_t blockSize) : capacity(blockSize - 1) {}
};

void Add(BlockText &block, const char *text, std::size_t length)
{
    std::size_t n = std::min(length, block.capacity - block.length);
    std::memcpy(block.text + block.length, text, n);
    block.length += n;
}

void Add(BlockText &block, const char *text)
{
    Add(block, text, std::strlen(text));
}

// A text field, up to its terminator and never beyond its width.
void AddField(BlockText &block, const char *field, std::size_t width)
{
    Add(block, field, strnlen(field, width));
}

// A decimal number right-aligned in `width` columns, as "%<width>d" writes
// it: a wider number takes the columns it needs. The lines hold up to 19
// numbers each, so this saves printf's format parsing for every one.
void AddNumber(BlockText &block, long value, int width)
{
    // Scores and pars are single digits, put straight in place.
    if (value >= 0 && value <= 9 && width >= 1 && block.length + width <= block.capacity) {
        char *at = block.text + block.length;
        std::memset(at, ' ', width - 1);
        at[width - 1] = static_cast<char>('0' + value);
        block.length += width;
        return;
    }
    char digits[24];
    int at = sizeof digits;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : value;
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--at] = '-';
    for (int used = static_cast<int>(sizeof digits) - at; used < width; ++used)
        digits[--at] = ' ';
    Add(block, digits + at, sizeof digits - at);
}

// Writes the block into `at`: its text, then NUL bytes up to `size`.
void PutBlock(char *at, std::size_t size, const BlockText &block)
{
    std::memcpy(at, block.text, block.length);
    std::memset(at + block.length, 0, size - block.length);
}

void PutPageBreak(ReportFile &file)
{
    std::memcpy(Room(file, sizeof PAGE_BREAK), PAGE_BREAK, sizeof PAGE_BREAK);
}

// "label" then the 18 values (the first 2 columns wide, the others 3), " = "
// and the total in 3 columns.
void AddHoleLine(BlockText &line, const char *label, const int (&values)[18], unsigned total)
{
    Add(line, label);
    for (int hole = 0; hole < 18; ++hole)
        AddNumber(line, values[hole], hole == 0 ? 2 : 3);
    Add(line, " = ");
    AddNumber(line, total, 3);
}

// The par line of a course (null: a course COURSE.DAT does not hold, with
// pars of 0).
BlockText ParLine(const CourseRecord *course)
{
    int par[18];
    unsigned short parTotal = 0; // 16-bit, as the total of a round
    for (int hole = 1; hole <= 18; ++hole) {
        par[hole - 1] = course != nullptr ? CoursePar(*course, hole) : 0;
        parTotal = static_cast<unsigned short>(parTotal + par[hole - 1]);
    }
    BlockText parLine(LINE_BLOCK);
    AddHoleLine(parLine, "\r\nPar   : ", par, parTotal);
    return parLine;
}

// Every round of a course has the same par line: it is made once a course.
class ParLines {
public:
    const BlockText &For(const CourseRecord *course)
    {
        auto found = lines_.find(course);
        if (found == lines_.end())
            found = lines_.emplace(course, ParLine(course)).first;
        return found->second;
    }

private:
    std::unordered_map<const CourseRecord *, BlockText> lines_;
};

// The header block, the par line and the score line of one round, written
// into the report file's buffer; course is null for a course that
// COURSE.DAT does not hold.
void PutRound(ReportFile &file, const RoundRecord &round, const CourseRecord *course, ParLines &parLines)
{
    BlockText header(HEADER_BLOCK);
    Add(header, "\r\nName  :  ");
    AddField(header, round.golfer, sizeof round.golfer);
    Add(header, "\r\nCourse:  ");
    AddField(header, round.course, sizeof round.course);
    Add(header, "\r\nDate  :  ");
    AddField(header, round.date, sizeof round.date);
    Add(header, "\r\nLength:  ");
    if (course != nullptr)
        AddField(header, course->length, sizeof course->length);
    Add(header, "\r\nRating:  ");
    if (course != nullptr)
        AddField(header, course->rating, sizeof course->rating);
    PutBlock(Room(file, HEADER_BLOCK), HEADER_BLOCK, header);

    PutBlock(Room(file, LINE_BLOCK), LINE_BLOCK, parLines.For(course));

    int score[18];
    for (int hole = 1; hole <= 18; ++hole)
        score[hole - 1] = HoleValue(round, hole);
    BlockText scoreLine(LINE_BLOCK);
    AddHoleLine(scoreLine, "\r\nScore : ", score, RoundTotal(round));
    Add(scoreLine, "\r\n");
    PutBlock(Room(file, LINE_BLOCK), LINE_BLOCK, scoreLine);
}

bool Picked(ReportKind kind, const RoundRecord &round, const char *selectedLine)
{
    switch (kind) {
    case ReportKind::AllData:
        return true;
    case ReportKind::GolferAndCourse:
        return RoundGolferIs(round, appState.chosenGolfer) && RoundCourseIs(round, appState.chosenCourse);
    case ReportKind::ChosenGolfer:
        return RoundGolferIs(round, appState.chosenGolfer);
    case ReportKind::ChosenCourse:
        return RoundCourseIs(round, appState.chosenCourse);
    case ReportKind::ChosenRound:
        return selectedLine != nullptr && FormatRoundLine(round) == selectedLine;
    }
    return false;
}

} // namespace

ReportFileResult WriteReportFile(ReportKind kind, const char *selectedLine)
{
    ReportFileResult result;
    ReportFile file;
    ULONG action = 0;
    file.rc = DosOpen(PRINT_FILE, &file.handle, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                      OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
    if (file.rc != NO_ERROR) {
        // Nothing of ours to remove: a PRINT.DAT that exists belongs to
        // whoever holds it.
        result.rc = file.rc;
        return result;
    }
    file.buffer = std::make_unique_for_overwrite<char[]>(FLUSH_SIZE + ROUND_ROOM);

    std::optional<CourseTable> courses; // read at the first round
    ParLines parLines;
    bool courseFound = false;           // AllData: some round's course was found
    int onPage = 0;
    ForEachRound([&](const RoundRecord &round) {
        if (file.rc != NO_ERROR)
            return;
        if (!courses)
            courses.emplace(CourseTable::Match::Last);
        // A long course name is stored cut in its rounds; the table knows
        // the cut names too.
        const CourseRecord *course = courses->FindForRound(round);
        if (course != nullptr)
            courseFound = true;

        bool counted = false;
        if (kind == ReportKind::AllData) {
            if (courseFound) {
                PutRound(file, round, course, parLines);
                ++result.rounds;
            }
            counted = true;
        } else if (Picked(kind, round, selectedLine)) {
            PutRound(file, round, course, parLines);
            ++result.rounds;
            counted = true;
        }
        if (counted && ++onPage == ROUNDS_PER_PAGE) {
            PutPageBreak(file);
            ++result.pageBreaks;
            onPage = 0;
        }
        if (file.used >= FLUSH_SIZE)
            Flush(file);
    });
    Flush(file);

    if (file.rc != NO_ERROR) {
        DosDelete(PRINT_FILE);
        DosClose(file.handle);
        result.rc = file.rc;
        return result;
    }
    APIRET closed = DosClose(file.handle);
    if (closed != NO_ERROR) {
        DosDelete(PRINT_FILE);
        result.rc = closed;
        return result;
    }
    result.printed = result.rounds > 0;
    return result;
}

void WriteReport(ReportKind kind, const char *selectedLine)
{
    ShowWaitPointer();
    ReportFileResult result = WriteReportFile(kind, selectedLine);
    ShowArrowPointer();
    if (result.rc != NO_ERROR) {
        ShowFileError(appState.frameWindow, "The report could not be written to", PRINT_FILE, result.rc);
        return;
    }
    if (result.printed || kind == ReportKind::AllData)
        SpoolReport();
}
