// Reports handed to the print command: what lp is given, when it runs at
// all, and what the user is told when printing or writing the report fails.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "reports/spool.h"
#include "state/appstate.h"
#include "tests/reports/printfixture.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/watchdog.h"

using namespace reporttest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

using ReportSpool = Printing;

// Counting the day from 10 keeps it at two digits without padding and gives each round its own
// date: 95/06/10, 95/06/11 and so on.
std::vector<Round> RoundsOf(const std::string &golfer, int n)
{
    std::vector<Round> rounds;
    for (int i = 0; i < n; ++i)
        rounds.push_back({golfer, "Lakeside Links", "95/06/" + std::to_string(10 + i)});
    return rounds;
}

std::size_t Occurrences(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    // The search goes on one byte after each match, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ReportSpool, PrintsTheWholeReportAndRemovesIt)
{
    // Eight rounds are one more than a page holds, so the report contains a page break.
    WriteCourses({{"Lakeside Links"}});
    WriteRounds(RoundsOf("John Smith", 8));
    ASSERT_EQ(WriteReportFile(ReportKind::ChosenGolfer).rc, NO_ERROR);
    // The report is first written without printing to learn its text. The print command is
    // expected to get the same text without the NULs that pad the blocks in the file.
    const std::string expected = WithoutNuls(ReadFile(PRINT_FILE));
    ASSERT_NE(expected.find('\f'), std::string::npos);

    // This writes the report afresh, prints it and removes the file.
    WriteReport(ReportKind::ChosenGolfer);

    EXPECT_EQ(PrintRuns(), 1);
    EXPECT_EQ(Printed(), expected);
    EXPECT_FALSE(FileExists(PRINT_FILE));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
}

TEST_F(ReportSpool, PrintCommandRunsForAllDataAlwaysAndOtherwiseOnlyForPrintedRounds)
{
    struct Case {
        const char *what;
        ReportKind kind;
        bool courses;
        std::vector<Round> rounds;
        // Expected runs of the print command; with 0 runs, printedRounds is not looked at.
        int runs;
        std::size_t printedRounds;
    };
    const std::vector<Case> cases = {
        {"All Data of an empty log", ReportKind::AllData, true, {}, 1, 0},
        {"All Data without any known course", ReportKind::AllData, false, RoundsOf("Ann Other", 2), 1, 0},
        {"chosen golfer without rounds", ReportKind::ChosenGolfer, true, RoundsOf("Ann Other", 2), 0, 0},
        {"golfer and course without rounds", ReportKind::GolferAndCourse, true, {}, 0, 0},
        {"chosen course", ReportKind::ChosenCourse, true, RoundsOf("Ann Other", 2), 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // What the previous case left must go first, or its runs and input would be counted again
        // and an old PRINT.DAT could pass for a new one.
        std::remove("lp-runs");
        std::remove("lp-input");
        std::remove(PRINT_FILE);
        WriteCourses(c.courses ? std::vector<Course>{{"Lakeside Links"}} : std::vector<Course>{});
        WriteRounds(c.rounds);

        WriteReport(c.kind);

        EXPECT_EQ(PrintRuns(), c.runs);
        if (c.runs > 0) {
            // Each round's header block has one name line, so counting these counts the printed
            // rounds.
            EXPECT_EQ(Occurrences(Printed(), "\r\nName  :  "), c.printedRounds);
            EXPECT_FALSE(FileExists(PRINT_FILE));
        } else {
            // Nothing printed: the empty report stays until the next one.
            EXPECT_TRUE(FileExists(PRINT_FILE));
            EXPECT_EQ(ReadFile(PRINT_FILE), "");
        }
        EXPECT_TRUE(Messages().empty());
    }
}

// A print command that never ends is stopped at its limit, shortened here
// from a minute to 300 ms.
TEST_F(ReportSpool, FailedPrintCommandIsReportedAndTheReportStillRemoved)
{
    // The first value is the 300 ms limit. The message expected for the hanging command still
    // speaks of 60 seconds, as its wording does not follow the shortened limit.
    const EXECLIMITS shortLimits = {300, 100, 1000};
    DosSetExecLimits(&shortLimits);
    struct Case {
        FakeLp lp;
        const char *says; // part of the message
    };
    const std::vector<Case> cases = {
        {FakeLp::Fails, "status 1"},
        {FakeLp::Killed, "stopped"},
        {FakeLp::Missing, "No print program"},
        {FakeLp::Hangs, "still running after 60 seconds and was stopped"},
    };
    WriteCourses({{"Lakeside Links"}});
    // One matching round is needed: without it a chosen golfer's report never reaches the print
    // command, and no failure would be seen.
    WriteRounds(RoundsOf("John Smith", 1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        // Boxes from the previous case would break the check for exactly one.
        pmtest::ClearMessageBoxes();
        UseFakeLp(c.lp);

        {
            // The inner block ends the watchdog as soon as WriteReport returns, so its ten seconds
            // cover the printing and not the checks after it.
            testsupport::Watchdog bound(std::chrono::seconds(10), "printing with a print command that hangs");
            WriteReport(ReportKind::ChosenGolfer);
        }

        std::vector<pmtest::MessageBoxRecord> boxes = pmtest::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("The report could not be printed"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ERROR);
        EXPECT_EQ(boxes[0].owner, appState.frameWindow);
        EXPECT_FALSE(FileExists(PRINT_FILE));
    }
}

TEST_F(ReportSpool, ReportThatCannotBeWrittenIsNeitherPrintedNorLeftBehind)
{
    WriteCourses({{"Lakeside Links"}});
    WriteRounds(RoundsOf("John Smith", 3));
    // The report's one write: find it in a clean run.
    syscall_faults::StartCounting();
    // This run only numbers the system calls. The number fits the later run as long as WriteReport
    // makes the same calls up to the write.
    WriteReportFile(ReportKind::ChosenGolfer);
    // Calls are numbered from 1, so 0 means that no write was found; the loop stops at the first
    // one.
    unsigned long write = 0;
    for (unsigned long n = 1; n <= syscall_faults::Calls() && write == 0; ++n)
        if (std::strcmp(syscall_faults::NameOfCall(n), "write") == 0)
            write = n;
    syscall_faults::Clear();
    ASSERT_NE(write, 0u);
    // The clean run left a complete report behind, which would make the check for a missing file
    // fail or mean nothing.
    std::remove(PRINT_FILE);

    // ENOSPC must reach the user as the text of ERROR_DISK_FULL, together with the file's name.
    syscall_faults::FailAt(write, ENOSPC);
    WriteReport(ReportKind::ChosenGolfer);
    syscall_faults::Clear();

    EXPECT_EQ(PrintRuns(), 0);
    EXPECT_FALSE(FileExists(PRINT_FILE));
    std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("PRINT.DAT"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(DosErrorText(ERROR_DISK_FULL)), std::string::npos) << messages[0];
}

} // namespace
