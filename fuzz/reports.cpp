// The report file of each kind over arbitrary ROUNDS.DAT and COURSE.DAT:
// written whole, its size the sum of its blocks, and the rounds printed
// exactly those the kind picks. No printing: WriteReportFile writes
// PRINT.DAT and nothing else.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "state/appstate.h"

namespace fuzzing
{

namespace
{

constexpr unsigned long ROUND_BYTES = 256 + 79 + 79; // header block, par line, score line
constexpr unsigned long ROUNDS_PER_PAGE = 7;

// The rounds of `kind` by a plain reading of the kinds.
unsigned long Picked(ReportKind kind, const std::vector<RoundRecord> &rounds, const std::string &line)
{
    unsigned long n = 0;
    for (const RoundRecord &round : rounds) {
        bool golfer = RoundGolferIs(round, appState.chosenGolfer);
        bool course = RoundCourseIs(round, appState.chosenCourse);
        switch (kind) {
        case ReportKind::AllData:
            break;
        case ReportKind::GolferAndCourse:
            n += golfer && course;
            break;
        case ReportKind::ChosenGolfer:
            n += golfer;
            break;
        case ReportKind::ChosenCourse:
            n += course;
            break;
        case ReportKind::ChosenRound:
            n += FormatRoundLine(round) == line;
            break;
        }
    }
    return n;
}

} // namespace

const char *FuzzReports(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> parts = Split(data, size, 5);
    SetChosenGolfer(Text(parts[0]).c_str());
    SetChosenCourse(Text(parts[1]).c_str());
    Lay(ROUNDS_FILE, parts[3]);
    Lay(COURSE_FILE, parts[4]);

    std::vector<RoundRecord> rounds;
    ReadRounds([&](const RoundRecord &round) { rounds.push_back(round); });
    // "#n" selects the line of round n, as the Round Selection list would;
    // anything else is taken as the selected text itself.
    std::string line = Text(parts[2]);
    if (parts[2].size() >= 2 && parts[2][0] == '#' && !rounds.empty())
        line = FormatRoundLine(rounds[static_cast<unsigned char>(parts[2][1]) % rounds.size()]);

    for (ReportKind kind : {ReportKind::AllData, ReportKind::GolferAndCourse, ReportKind::ChosenGolfer,
                            ReportKind::ChosenCourse, ReportKind::ChosenRound}) {
        std::remove(PRINT_FILE);
        ReportFileResult result =
            WriteReportFile(kind, kind == ReportKind::ChosenRound ? line.c_str() : nullptr);
        if (result.rc != NO_ERROR)
            return "a report of readable files failed";
        const std::string report = Slurp(PRINT_FILE);
        if (report.size() != ROUND_BYTES * result.rounds + 2 * result.pageBreaks)
            return "PRINT.DAT is not its rounds' blocks and its page breaks";
        if (result.printed != (result.rounds > 0))
            return "the printed flag does not say whether a round was written";
        if (kind == ReportKind::AllData) {
            // Every round read counts toward a page, printed or not.
            if (result.rounds > rounds.size() || result.pageBreaks != rounds.size() / ROUNDS_PER_PAGE)
                return "AllData printed more rounds than the log holds, or broke pages elsewhere";
        } else {
            if (result.rounds != Picked(kind, rounds, line))
                return "a report printed other rounds than its kind picks";
            if (result.pageBreaks != result.rounds / ROUNDS_PER_PAGE)
                return "a report broke pages other than after every seventh round";
        }
    }
    return nullptr;
}

} // namespace fuzzing
