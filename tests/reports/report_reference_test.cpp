// The report writer against the plain version of the report
// (tests/support/reference.h: every block with snprintf, COURSE.DAT in a
// map) on generated logs, roughened so that every slow path is met: PRINT.DAT
// must be the same bytes for every kind of report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/report.h"
#include "tests/support/reference.h"
#include "tests/support/tempdir.h"

namespace
{

// Where two reports first differ, with the bytes around it, or "".
std::string FirstDifference(const std::string &fast, const std::string &plain)
{
    const std::size_t n = std::min(fast.size(), plain.size());
    std::size_t at = 0;
    while (at < n && fast[at] == plain[at])
        ++at;
    if (at == n && fast.size() == plain.size())
        return "";
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "sizes " + std::to_string(fast.size()) + " / " + std::to_string(plain.size()) +
           ", first difference at " + std::to_string(at) + ":\n" +
           testing::PrintToString(fast.substr(from, 120)) + "\n" +
           testing::PrintToString(plain.substr(from, 120));
}

using reference::LogSize;

class ReportAgainstPlain : public testsupport::InTempDir, public ::testing::WithParamInterface<LogSize>
{
};

TEST_P(ReportAgainstPlain, EveryKindWritesThePlainBytes)
{
    const LogSize &size = GetParam();
    const reference::Data data = reference::WriteRoughData(size);
    const std::vector<RoundRecord> rounds = reference::ReadAllRounds();
    // Rounds to pick for the one-round report: plain ones and, further on,
    // whatever the roughening left there.
    std::vector<std::string> lines = {"no such line"};
    for (std::size_t i = 0; i < rounds.size(); i += rounds.size() / 7 + 1)
        lines.push_back(FormatRoundLine(rounds[i]));

    struct Case {
        ReportKind kind;
        ReportChoice choice;
    };
    std::vector<Case> cases = {{ReportKind::AllData, {}}};
    for (const std::string &golfer : data.golfers)
        for (const std::string &course : data.courses) {
            cases.push_back({ReportKind::GolferAndCourse, {golfer.c_str(), course.c_str()}});
            cases.push_back({ReportKind::ChosenGolfer, {golfer.c_str(), course.c_str()}});
            cases.push_back({ReportKind::ChosenCourse, {golfer.c_str(), course.c_str()}});
        }
    for (const std::string &line : lines)
        cases.push_back({ReportKind::ChosenRound, {"", "", line.c_str()}});

    for (const Case &c : cases) {
        const ReportFileResult result = WriteReportFile(c.kind, c.choice);
        ASSERT_EQ(result.rc, NO_ERROR);
        EXPECT_EQ(
            FirstDifference(testsupport::ReadFile(PRINT_FILE), reference::PlainReport(c.kind, c.choice)), "")
            << "kind " << static_cast<int>(c.kind) << ", golfer " << c.choice.golfer << ", course "
            << c.choice.course;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedLogs, ReportAgainstPlain,
                         ::testing::Values(LogSize{1, 300, 3, 2}, LogSize{2, 3000, 20, 12},
                                           LogSize{3, 12000, 150, 100}));

} // namespace
