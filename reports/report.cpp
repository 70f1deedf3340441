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
// of a name counts, so a report costs one pass over each file; a course
// found is kept with its par line and its header lines under the rounds'
// course text, so its later rounds cost a hash probe. A round whose
// course is not in the table prints an empty length and rating and pars of
// 0, never the data of an earlier round's course. AllData prints nothing
// until a first round's course has been found.
//
// PRINT.DAT is collected in memory and written a mebibyte at a time; every
// write is checked, and a report that cannot be written whole is removed
// rather than printed in part. So is a report whose ROUNDS.DAT or COURSE.DAT
// could not be read whole.
#include "reports/report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/bytelanes.h"
#include "records/courseindex.h"
#include "records/coursekey.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "state/appstate.h"

namespace
{

constexpr std::size_t HEADER_BLOCK = 256;
constexpr std::size_t LINE_BLOCK = 79;
constexpr char PAGE_BREAK[2] = {'\f', '\0'};
constexpr int ROUNDS_PER_PAGE = 7;
// PRINT.DAT goes to the disk in pieces of this size.
constexpr std::size_t FLUSH_SIZE = 1u << 20;

// The header's lines of a course, "\r\nLength:  " and "\r\nRating:  " with
// the fields, 30 bytes at most, and a NUL.
constexpr std::size_t HEADER_TAIL = 32;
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

// The par line block of a course (null: a course COURSE.DAT does not hold,
// with pars of 0), NUL-filled.
void MakeParLine(const CourseRecord *course, char (&block)[LINE_BLOCK])
{
    int par[18];
    unsigned short parTotal = 0; // 16-bit, as the total of a round
    for (int hole = 1; hole <= 18; ++hole) {
        par[hole - 1] = course != nullptr ? CoursePar(*course, hole) : 0;
        parTotal = static_cast<unsigned short>(parTotal + par[hole - 1]);
    }
    BlockText parLine(LINE_BLOCK);
    AddHoleLine(parLine, "\r\nPar   : ", par, parTotal);
    PutBlock(block, LINE_BLOCK, parLine);
}

// The course of each round with its par line and header lines, made once a
// course.
//
// COURSE.DAT is read into the course index (records/courseindex.h), in which
// the last record of a name counts and a long name is matched cut to a
// round's course field. A course's lines are made when its first round is
// printed, so each later round of it costs a hash probe; only courses found
// are kept, at most one for each course record however long the log.
class RoundCourses
{
  public:
    struct Course {
        const CourseRecord *record; // null: COURSE.DAT does not hold it
        // The header's last lines, length and rating, NUL-filled.
        char headerTail[HEADER_TAIL];
        std::size_t headerTailLength;
        char parLine[LINE_BLOCK];
    };

    RoundCourses() : index_(CourseIndex::Match::Last), made_(index_.Size(), -1) { Make(nullptr, unknown_); }

    // Whether COURSE.DAT was read whole.
    ReadStatus Status() const { return index_.Status(); }

    // The round's course, valid for the whole report.
    const Course &For(const RoundRecord &round)
    {
        const std::int32_t found = index_.FindForRound(round);
        if (found < 0)
            return unknown_;
        std::int32_t &made = made_[static_cast<std::size_t>(found)];
        if (made < 0) {
            Make(&index_.Record(static_cast<std::size_t>(found)), courses_.emplace_back());
            made = static_cast<std::int32_t>(courses_.size() - 1);
        }
        return courses_[static_cast<std::size_t>(made)];
    }

  private:
    static void Make(const CourseRecord *record, Course &course)
    {
        static_assert(2 * 11 + sizeof record->length + sizeof record->rating < HEADER_TAIL,
                      "a course's header lines are never cut");
        course.record = record;
        BlockText tail(HEADER_TAIL);
        Add(tail, "\r\nLength:  ");
        if (record != nullptr)
            Add(tail, record->length, strnlen(record->length, sizeof record->length));
        Add(tail, "\r\nRating:  ");
        if (record != nullptr)
            Add(tail, record->rating, strnlen(record->rating, sizeof record->rating));
        PutBlock(course.headerTail, HEADER_TAIL, tail);
        course.headerTailLength = tail.length;
        MakeParLine(record, course.parLine);
    }

    CourseIndex index_;
    std::vector<std::int32_t> made_; // by the index's courses: into courses_, -1 not made yet
    std::deque<Course> courses_;     // a deque: a course stays put while others are added
    Course unknown_;
};

// Puts a text field at `at` and returns the end of its text. The whole width
// is copied, a fixed-size copy; the bytes past the text are overwritten by
// what follows it in the block.
char *PutField(char *at, const char *field, std::size_t width)
{
    std::memcpy(at, field, width);
    return at + strnlen(field, width);
}

template <std::size_t N> char *PutLabel(char *at, const char (&label)[N])
{
    std::memcpy(at, label, N - 1);
    return at + (N - 1);
}

// The header block: name, course and date of the round, then the length
// and rating of its course (empty for a course COURSE.DAT does not hold).
void PutHeader(char *at, const RoundRecord &round, const RoundCourses::Course &course)
{
    // The three labels, the widest fields and the course's lines fill well
    // under the block, so the header is never cut and every copy fits.
    static_assert(3 * 11 + sizeof round.golfer + sizeof round.course + sizeof round.date + HEADER_TAIL <
                      HEADER_BLOCK,
                  "a header fits its block");
    char *p = PutLabel(at, "\r\nName  :  ");
    p = PutField(p, round.golfer, sizeof round.golfer);
    p = PutLabel(p, "\r\nCourse:  ");
    p = PutField(p, round.course, sizeof round.course);
    p = PutLabel(p, "\r\nDate  :  ");
    p = PutField(p, round.date, sizeof round.date);
    std::memcpy(p, course.headerTail, HEADER_TAIL);
    p += course.headerTailLength;
    std::memset(p, 0, static_cast<std::size_t>(at + HEADER_BLOCK - p));
}

constexpr char SCORE_LABEL[] = "\r\nScore : ";

// The score line of a round whose every cell is one digit and its
// terminator, or empty (a hole not played, 0): the usual round, with no
// number parsed or laid out. Such a line has a digit in the last of each
// hole's columns (2 for the first hole, 3 for the others), which is where
// the cells' first bytes fall when the 54 cell bytes are laid at column 11:
// the cells are turned into the line's columns in place, the other bytes
// becoming blanks. False, with nothing written, for any other round.
bool PutOneDigitScoreLine(char *at, const RoundRecord &round)
{
    const unsigned char *cells = CellBytes(round);
    ByteLanes columns[CELL_LOADS];
    ByteLanes bad = {}; // a lane off in any load: not a one-digit round
    ByteLanes sums = {};
    for (int load = 0; load < CELL_LOADS; ++load) {
        const ByteLanes bytes = LoadLanes(cells + CELL_LOAD_START[load]);
        const ByteLanes digits = DigitLanes(load);
        // A terminator that is not NUL: a wider cell.
        bad |= bytes & TerminatorLanes(load);
        // An empty cell reads as '0'; a digit lane must then hold '0' to '9'.
        const ByteLanes d = Choose(LanesEqual(bytes, EachLane(0)), EachLane('0'), bytes);
        const ByteLanes value = d - '0';
        bad |= ~LanesAtMost(value, EachLane(9)) & digits;
        // Each lane sums at most two holes' digits, well under a byte.
        sums += value & HoleLanes(load);
        columns[load] = Choose(digits, d, EachLane(' '));
    }
    if (AnyLane(bad))
        return false;
    // 18 digits add up to 162 at most.
    const unsigned total = LaneSum(sums);

    // The label and a blank, the 18 holes' columns, " = ", the total in 3
    // columns, the line end and NULs.
    constexpr std::size_t LABEL = sizeof SCORE_LABEL - 1;
    constexpr std::size_t HOLES = LABEL + 1;
    constexpr std::size_t TOTAL = HOLES + 1 + 17 * 3 + 3;
    constexpr std::size_t END = TOTAL + 3;
    static_assert(HOLES + sizeof round.score <= LINE_BLOCK && END + 2 < LINE_BLOCK,
                  "a score line fits its block");
    std::memcpy(at, SCORE_LABEL, LABEL);
    at[LABEL] = ' ';
    // The overlapping loads make the same columns where they overlap.
    for (int load = 0; load < CELL_LOADS; ++load)
        StoreLanes(at + HOLES + CELL_LOAD_START[load], columns[load]);
    std::memcpy(at + TOTAL - 3, " = ", 3);
    at[TOTAL] = total >= 100 ? static_cast<char>('0' + total / 100) : ' ';
    at[TOTAL + 1] = total >= 10 ? static_cast<char>('0' + total / 10 % 10) : ' ';
    at[TOTAL + 2] = static_cast<char>('0' + total % 10);
    at[END] = '\r';
    at[END + 1] = '\n';
    std::memset(at + END + 2, 0, LINE_BLOCK - (END + 2));
    return true;
}

// The header block, the par line and the score line of one round, written
// into the report file's buffer.
void PutRound(ReportFile &file, const RoundRecord &round, const RoundCourses::Course &course)
{
    char *at = Room(file, HEADER_BLOCK + 2 * LINE_BLOCK);
    PutHeader(at, round, course);
    std::memcpy(at + HEADER_BLOCK, course.parLine, LINE_BLOCK);

    char *scoreAt = at + HEADER_BLOCK + LINE_BLOCK;
    if (PutOneDigitScoreLine(scoreAt, round))
        return;
    int score[18];
    for (int hole = 1; hole <= 18; ++hole)
        score[hole - 1] = HoleValue(round, hole);
    BlockText scoreLine(LINE_BLOCK);
    AddHoleLine(scoreLine, SCORE_LABEL, score, RoundTotal(round));
    Add(scoreLine, "\r\n");
    PutBlock(scoreAt, LINE_BLOCK, scoreLine);
}

void PutPageBreak(ReportFile &file)
{
    std::memcpy(Room(file, sizeof PAGE_BREAK), PAGE_BREAK, sizeof PAGE_BREAK);
}

bool Picked(ReportKind kind, const RoundRecord &round, const ReportChoice &choice)
{
    switch (kind) {
    case ReportKind::AllData:
        return true;
    case ReportKind::GolferAndCourse:
        return RoundGolferIs(round, choice.golfer) && RoundCourseIs(round, choice.course);
    case ReportKind::ChosenGolfer:
        return RoundGolferIs(round, choice.golfer);
    case ReportKind::ChosenCourse:
        return RoundCourseIs(round, choice.course);
    case ReportKind::ChosenRound:
        return choice.selectedLine != nullptr && FormatRoundLine(round) == choice.selectedLine;
    }
    return false;
}

} // namespace

ReportFileResult WriteReportFile(ReportKind kind, const ReportChoice &choice)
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

    std::optional<RoundCourses> courses; // COURSE.DAT is read at the first round
    bool courseFound = false;            // AllData: some round's course was found
    int onPage = 0;
    ReadStatus coursesRead;
    ReadStatus roundsRead = ForEachRound([&](const RoundRecord &round) {
        if (file.rc != NO_ERROR || coursesRead.Failed())
            return;
        if (!courses) {
            courses.emplace();
            coursesRead = courses->Status();
            if (coursesRead.Failed())
                return;
        }
        const RoundCourses::Course &course = courses->For(round);
        if (course.record != nullptr)
            courseFound = true;

        bool counted = false;
        if (kind == ReportKind::AllData) {
            if (courseFound) {
                PutRound(file, round, course);
                ++result.rounds;
            }
            counted = true;
        } else if (Picked(kind, round, choice)) {
            PutRound(file, round, course);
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

    // A report of part of the log, or without its courses, is no report.
    result.read = roundsRead.Failed() ? roundsRead : coursesRead;
    if (result.read.Failed()) {
        DosDelete(PRINT_FILE);
        DosClose(file.handle);
        result.rounds = result.pageBreaks = 0;
        return result;
    }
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

ReportFileResult WriteReportFile(ReportKind kind, const char *selectedLine)
{
    return WriteReportFile(kind, ReportChoice{appState.chosenGolfer, appState.chosenCourse, selectedLine});
}
