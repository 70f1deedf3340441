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

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "registers/records.h"
#include "reports/spool.h"
#include "rounds/roundrecord.h"

namespace {

constexpr std::size_t HEADER_BLOCK = 256;
constexpr std::size_t LINE_BLOCK = 79;
constexpr char PAGE_BREAK[2] = {'\f', '\0'};
constexpr int ROUNDS_PER_PAGE = 7;
// PRINT.DAT goes to the disk in pieces of this size.
constexpr std::size_t FLUSH_SIZE = 1u << 20;

// The report file being written: an open handle, the bytes not yet
// written, and the first failure.
struct ReportFile {
    HFILE handle = NULLHANDLE;
    std::vector<char> pending;
    APIRET rc = NO_ERROR;
};

void Flush(ReportFile &file)
{
    if (file.rc != NO_ERROR || file.pending.empty())
        return;
    ULONG written = 0;
    APIRET rc = DosWrite(file.handle, file.pending.data(), static_cast<ULONG>(file.pending.size()), &written);
    if (rc == NO_ERROR && written != file.pending.size())
        rc = ERROR_FILE_NOT_COMPLETE;
    file.rc = rc;
    file.pending.clear();
}

// Appends a block of `size` bytes: the text, then NUL bytes up to the size.
// A text as long as the block or longer is cut to leave at least one NUL.
void PutBlock(ReportFile &file, std::size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
void PutBlock(ReportFile &file, std::size_t size, const char *format, ...)
{
    if (file.rc != NO_ERROR)
        return;
    std::size_t at = file.pending.size();
    file.pending.resize(at + size, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(file.pending.data() + at, size, format, args);
    va_end(args);
    if (file.pending.size() >= FLUSH_SIZE)
        Flush(file);
}

void PutPageBreak(ReportFile &file)
{
    if (file.rc != NO_ERROR)
        return;
    file.pending.insert(file.pending.end(), PAGE_BREAK, PAGE_BREAK + sizeof PAGE_BREAK);
}

// The header block, the par line and the score line of one round; course
// is null for a course that COURSE.DAT does not hold.
void PutRound(ReportFile &file, const RoundRecord &round, const CourseRecord *course)
{
    std::string length = course != nullptr ? FieldText(course->length, sizeof course->length) : "";
    std::string rating = course != nullptr ? FieldText(course->rating, sizeof course->rating) : "";
    PutBlock(file, HEADER_BLOCK, "\r\nName  :  %s\r\nCourse:  %s\r\nDate  :  %s\r\nLength:  %s\r\nRating:  %s",
             FieldText(round.golfer, sizeof round.golfer).c_str(),
             FieldText(round.course, sizeof round.course).c_str(),
             FieldText(round.date, sizeof round.date).c_str(), length.c_str(), rating.c_str());

    int par[18];
    unsigned short parTotal = 0; // 16-bit, as the total of a round
    for (int hole = 1; hole <= 18; ++hole) {
        par[hole - 1] = course != nullptr ? CoursePar(*course, hole) : 0;
        parTotal = static_cast<unsigned short>(parTotal + par[hole - 1]);
    }
    PutBlock(file, LINE_BLOCK,
             "\r\nPar   : %2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3d", par[0], par[1],
             par[2], par[3], par[4], par[5], par[6], par[7], par[8], par[9], par[10], par[11], par[12],
             par[13], par[14], par[15], par[16], par[17], parTotal);

    int score[18];
    for (int hole = 1; hole <= 18; ++hole)
        score[hole - 1] = HoleValue(round, hole);
    PutBlock(file, LINE_BLOCK,
             "\r\nScore : %2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3d\r\n", score[0],
             score[1], score[2], score[3], score[4], score[5], score[6], score[7], score[8], score[9],
             score[10], score[11], score[12], score[13], score[14], score[15], score[16], score[17],
             static_cast<unsigned>(RoundTotal(round)));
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
    file.pending.reserve(FLUSH_SIZE + HEADER_BLOCK);

    std::optional<CourseTable> courses; // read at the first round
    bool courseFound = false;           // AllData: some round's course was found
    int onPage = 0;
    ReadRounds([&](const RoundRecord &round) {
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
                PutRound(file, round, course);
                ++result.rounds;
            }
            counted = true;
        } else if (Picked(kind, round, selectedLine)) {
            PutRound(file, round, course);
            ++result.rounds;
            counted = true;
        }
        if (counted && ++onPage == ROUNDS_PER_PAGE) {
            PutPageBreak(file);
            ++result.pageBreaks;
            onPage = 0;
        }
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
