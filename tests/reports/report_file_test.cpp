// The bytes of PRINT.DAT: block layout, page breaks, which rounds each kind
// prints, the course data each round shows, and reports that cannot be
// written.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "state/appstate.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"

using namespace reporttest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

// Gives each test a directory of its own and the same chosen golfer and course, which decide what
// the report kinds select. Tests put their records there, write a report and take PRINT.DAT apart
// again.
class ReportFile : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        SetChosenGolfer("John Smith");
        SetChosenCourse("Lakeside Links");
    }
    // Runs even when an ASSERT ends a test early, so an armed fault does not reach the next test.
    void TearDown() override { syscall_faults::Clear(); }

    // For runs that must succeed; tests of failures and of empty reports call WriteReportFile
    // themselves. The checks are EXPECTs because an ASSERT cannot stand in a function that returns
    // a value.
    ParsedReport Write(ReportKind kind, const char *line = nullptr)
    {
        ReportFileResult result = WriteReportFile(kind, line);
        EXPECT_EQ(result.rc, NO_ERROR);
        ParsedReport parsed = ParseReport(ReadFile(PRINT_FILE));
        EXPECT_EQ(parsed.error, "");
        return parsed;
    }
};

// Tests give rounds short labels such as d1 as dates, so this list tells which rounds were printed
// and in what order.
std::vector<std::string> Dates(const ParsedReport &report)
{
    std::vector<std::string> dates;
    for (const PrintedRound &r : report.rounds)
        dates.push_back(r.Field("Date"));
    return dates;
}

// The text must not be longer than size: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string &text, std::size_t size)
{
    return text + std::string(size - text.size(), '\0');
}

TEST_F(ReportFile, OneRoundIsLaidOutByteForByte)
{
    WriteCourses({{"Lakeside Links", "72", "6500", "443544345443544345"}});
    WriteRounds({{"John Smith", "Lakeside Links", "95/05/12", "544654356554645356"}});

    ReportFileResult result = WriteReportFile(ReportKind::ChosenGolfer);

    const std::string header = "\r\nName  :  John Smith\r\nCourse:  Lakeside Links\r\nDate  :  95/05/12"
                               "\r\nLength:  6500\r\nRating:  72";
    const std::string par = "\r\nPar   :  4  4  3  5  4  4  3  4  5  4  4  3  5  4  4  3  4  5 =  72";
    const std::string score = "\r\nScore :  5  4  4  6  5  4  3  5  6  5  5  4  6  4  5  3  5  6 =  85\r\n";
    // The three texts are shorter than their blocks of 256, 79 and 79 bytes, and NUL bytes fill
    // the rest. One round therefore takes 414 bytes, the figure the size checks in later tests
    // build on.
    ASSERT_EQ(header.size(), 93u);
    ASSERT_EQ(par.size(), 69u);
    ASSERT_EQ(score.size(), 71u);
    EXPECT_EQ(result.rc, NO_ERROR);
    EXPECT_TRUE(result.printed);
    EXPECT_EQ(ReadFile(PRINT_FILE), Padded(header, 256) + Padded(par, 79) + Padded(score, 79));
}

TEST_F(ReportFile, PageBreakFollowsEverySeventhRound)
{
    WriteCourses({{"Lakeside Links"}});
    // The counts lie on both sides of a page end: 6 rounds give no break, 7 give one even though
    // no round follows, and 15 give two.
    for (int n : {1, 6, 7, 8, 14, 15}) {
        SCOPED_TRACE(n);
        std::vector<Round> rounds;
        for (int i = 0; i < n; ++i)
            rounds.push_back({"John Smith", "Lakeside Links", "95/06/" + std::to_string(10 + i)});
        WriteRounds(rounds);
        for (ReportKind kind : {ReportKind::AllData, ReportKind::ChosenGolfer}) {
            ParsedReport report = Write(kind);
            EXPECT_EQ(report.layout, PagedLayout(n));
            // A break is two bytes and n / 7 drops the remainder: 8 rounds make 8 * 414 + 2 = 3314
            // bytes, 14 make 14 * 414 + 4 = 5800.
            EXPECT_EQ(ReadFile(PRINT_FILE).size(), 414u * n + 2u * (n / 7));
        }
    }
}

TEST_F(ReportFile, EachKindPrintsItsRoundsInFileOrder)
{
    WriteCourses({{"Lakeside Links", "72", "6500"}, {"Hill Top", "70", "5900", "333333333444444444"}});
    // John Smithers begins with the chosen golfer's name, so d6 would turn up among John Smith's
    // rounds if names were compared only as far as the shorter one.
    WriteRounds({
        {"John Smith", "Lakeside Links", "d1"},
        {"Ann Other", "Lakeside Links", "d2"},
        {"John Smith", "Hill Top", "d3"},
        {"Ann Other", "Hill Top", "d4"},
        {"John Smith", "Lakeside Links", "d5"},
        {"John Smithers", "Lakeside Links", "d6"},
    });
    struct Case {
        ReportKind kind;
        std::vector<std::string> dates;
    };
    for (const Case &c : std::vector<Case>{
             {ReportKind::GolferAndCourse, {"d1", "d5"}},
             {ReportKind::ChosenGolfer, {"d1", "d3", "d5"}},
             {ReportKind::ChosenCourse, {"d1", "d2", "d5", "d6"}},
             {ReportKind::AllData, {"d1", "d2", "d3", "d4", "d5", "d6"}},
         }) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ParsedReport report = Write(c.kind);
        EXPECT_EQ(Dates(report), c.dates);
        // Every round shows its own course's data.
        for (const PrintedRound &r : report.rounds) {
            bool hill = r.Field("Course") == "Hill Top";
            EXPECT_EQ(r.Field("Length"), hill ? "5900" : "6500");
            EXPECT_EQ(r.Field("Rating"), hill ? "70" : "72");
            // The last number on the par line is the total. Hill Top has nine threes and nine
            // fours, 27 + 36 = 63, so a round given the wrong course's pars shows up here.
            EXPECT_EQ(LineNumbers(r.par).back(), hill ? 63 : 72);
        }
    }
}

TEST_F(ReportFile, LaterCourseRecordOfANameCounts)
{
    // The two Lakeside Links records differ in every other field and have another course between
    // them, so any value taken from the first one is noticed.
    WriteCourses({{"Lakeside Links", "70", "6000", "333333333333333333"},
                  {"Hill Top", "69", "5000"},
                  {"Lakeside Links", "73", "6600", "555555555555555555"}});
    WriteRounds({{"John Smith", "Lakeside Links", "d1"}});
    ParsedReport report = Write(ReportKind::ChosenGolfer);
    ASSERT_EQ(report.rounds.size(), 1u);
    EXPECT_EQ(report.rounds[0].Field("Length"), "6600");
    EXPECT_EQ(report.rounds[0].Field("Rating"), "73");
    // A parsed line holds 18 holes and then the total, here 18 * 5 = 90.
    std::vector<int> fives(18, 5);
    fives.push_back(90);
    EXPECT_EQ(LineNumbers(report.rounds[0].par), fives);
}

TEST_F(ReportFile, ChosenRoundPrintsEveryRoundOfTheSelectedLine)
{
    WriteCourses({{"Lakeside Links"}});
    // One round differs from mine in the golfer and one in the date, and mine is in the log twice.
    // The selected line stands for its text and not for a place in the file, so both copies are
    // printed.
    Round mine{"John Smith", "Lakeside Links", "95/06/14", "453445344543453454"};
    Round other = mine;
    other.golfer = "Ann Other";
    Round later = mine;
    later.date = "95/06/15";
    WriteRounds({mine, other, later, mine});
    // The line comes from the program's own formatter, so the test does not depend on how a round
    // line looks.
    const std::string line = FormatRoundLine(recordbytes::As<RoundRecord>(RoundBytes(mine)));

    ParsedReport report = Write(ReportKind::ChosenRound, line.c_str());
    ASSERT_EQ(report.layout, "RR");
    for (const PrintedRound &r : report.rounds) {
        EXPECT_EQ(r.Field("Name"), "John Smith");
        EXPECT_EQ(r.Field("Date"), "95/06/14");
    }

    // A line cut short, or one that matches nothing, prints nothing.
    for (const std::string &selected : {line.substr(0, line.size() - 1), std::string("no such line")}) {
        ReportFileResult result = WriteReportFile(ReportKind::ChosenRound, selected.c_str());
        // Finding no round is not an error, but the two-round report written above must be gone
        // from PRINT.DAT.
        EXPECT_EQ(result.rc, NO_ERROR);
        EXPECT_FALSE(result.printed);
        EXPECT_EQ(ReadFile(PRINT_FILE), "");
    }
}

TEST_F(ReportFile, AllDataSkipsRoundsUntilACourseIsFoundButCountsThem)
{
    WriteCourses({{"Lakeside Links"}});
    // These two come before any round with a known course, so they are not printed; the next test
    // has the unknown course after a known one, where the round is printed.
    std::vector<Round> rounds = {{"A B", "Nowhere", "u1"}, {"A B", "Elsewhere", "u2"}};
    for (int i = 1; i <= 6; ++i)
        rounds.push_back({"A B", "Lakeside Links", "k" + std::to_string(i)});
    WriteRounds(rounds);

    ParsedReport report = Write(ReportKind::AllData);
    // Rounds 3 to 7 fill the first page; the break follows the seventh round read.
    EXPECT_EQ(report.layout, "RRRRRPR");
    // The seventh round read is k5, since u1 and u2 count as the first two. The break therefore
    // stands between k5 and k6.
    EXPECT_EQ(Dates(report), (std::vector<std::string>{"k1", "k2", "k3", "k4", "k5", "k6"}));
    EXPECT_EQ(ReadFile(PRINT_FILE).size(), 414u * 6 + 2);
}

TEST_F(ReportFile, UnknownCourseAfterAKnownOneShowsNoCourseData)
{
    WriteCourses({{"Lakeside Links", "72", "6500"}});
    // The order matters: the known course comes first, so its length, rating and pars are there to
    // be carried over wrongly into the second round.
    WriteRounds({{"John Smith", "Lakeside Links", "k1"}, {"John Smith", "Gone Course", "u1"}});
    for (ReportKind kind : {ReportKind::AllData, ReportKind::ChosenGolfer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ParsedReport report = Write(kind);
        ASSERT_EQ(report.rounds.size(), 2u);
        EXPECT_EQ(report.rounds[0].Field("Length"), "6500");
        const PrintedRound &unknown = report.rounds[1];
        EXPECT_EQ(unknown.Field("Course"), "Gone Course");
        EXPECT_TRUE(unknown.header.ends_with("\r\nLength:  \r\nRating:  ")) << unknown.header;
        // The 18 holes and the total are all zero.
        EXPECT_EQ(LineNumbers(unknown.par), std::vector<int>(19, 0));
        // The score comes from the round itself, so it is added up even without a course.
        EXPECT_EQ(LineNumbers(unknown.score).back(), 72);
    }
}

TEST_F(ReportFile, EmptyOrNonNumericCellsPrintZero)
{
    // Par cells: hole 2 empty, hole 3 a letter. Score cells: hole 1 empty,
    // hole 4 a blank, hole 18 a letter.
    WriteCourses({{"Lakeside Links", "72", "6500", "4.x544345443544345"}});
    // In these strings a dot makes an empty cell, while a blank is stored as a blank.
    WriteRounds({{"John Smith", "Lakeside Links", "d1", ".44 5435655464535x"}});
    ParsedReport report = Write(ReportKind::GolferAndCourse);
    ASSERT_EQ(report.rounds.size(), 1u);
    // Cells that print zero add nothing to the total: par loses 4 at hole 2 and 3 at hole 3, so 72
    // becomes 65.
    EXPECT_EQ(LineNumbers(report.rounds[0].par),
              (std::vector<int>{4, 0, 0, 5, 4, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5, 65}));
    EXPECT_EQ(LineNumbers(report.rounds[0].score),
              (std::vector<int>{0, 4, 4, 0, 5, 4, 3, 5, 6, 5, 5, 4, 6, 4, 5, 3, 5, 0, 68}));
    EXPECT_TRUE(report.rounds[0].par.starts_with("\r\nPar   :  4  0  0  5")) << report.rounds[0].par;
}

TEST_F(ReportFile, WideAndNegativeNumbersWidenTheirColumns)
{
    Course course{"Lakeside Links"};
    // Cells are given one by one here because a string of 18 characters has room for just one
    // character per hole.
    course.parCells = std::vector<std::string>(18, "4");
    course.parCells[0] = "10";
    course.parCells[1] = "-5"; // fills its two bytes, no terminator
    WriteCourses({course});
    Round wide{"John Smith", "Lakeside Links", "d1"};
    wide.cells = std::vector<std::string>(18, "4");
    wide.cells[0] = "12";
    wide.cells[1] = "-3";
    Round big{"John Smith", "Lakeside Links", "d2"};
    big.cells = std::vector<std::string>(18, "99");
    WriteRounds({wide, big});

    ParsedReport report = Write(ReportKind::ChosenGolfer);
    ASSERT_EQ(report.rounds.size(), 2u);
    std::string fours;
    for (int h = 3; h <= 18; ++h)
        fours += "  4";
    // Numbers are set right in three columns, so 10 and -5 take the place of a blank and the line
    // keeps its length. The total counts the sign: 10 - 5 + 16 * 4 = 69.
    EXPECT_EQ(report.rounds[0].par, "\r\nPar   : 10 -5" + fours + " =  69");
    EXPECT_EQ(report.rounds[0].score, "\r\nScore : 12 -3" + fours + " =  73\r\n");
    std::string nines = "99";
    for (int h = 2; h <= 18; ++h)
        nines += " 99";
    // 18 * 99 = 1782 has four digits, so this total makes the line one character longer instead of
    // being cut.
    EXPECT_EQ(report.rounds[1].score, "\r\nScore : " + nines + " = 1782\r\n");
}

TEST_F(ReportFile, NoRoundsLeaveAnEmptyFile)
{
    WriteCourses({{"Lakeside Links"}});
    // No ROUNDS.DAT at all, then a log without the chosen golfer's rounds.
    for (bool withLog : {false, true}) {
        if (withLog)
            WriteRounds({{"Ann Other", "Lakeside Links", "d1"}});
        for (ReportKind kind : {ReportKind::AllData, ReportKind::ChosenGolfer}) {
            ReportFileResult result = WriteReportFile(kind);
            EXPECT_EQ(result.rc, NO_ERROR);
            // Only the pass with a log has a round to print, and it is Ann Other's, so
            // ChosenGolfer finds none. As AllData runs first, ChosenGolfer must also bring
            // PRINT.DAT from 414 bytes back to 0.
            bool expectPrinted = withLog && kind == ReportKind::AllData;
            EXPECT_EQ(result.printed, expectPrinted);
            EXPECT_EQ(ReadFile(PRINT_FILE).size(), expectPrinted ? 414u : 0u);
        }
    }
}

TEST_F(ReportFile, ReportLargerThanOneWriteKeepsEveryBlock)
{
    // Enough rounds for several writes of PRINT.DAT.
    WriteCourses({{"Lakeside Links"}});
    // The report comes to 6000 * 414 + 2 * 857 = 2485714 bytes. Each date is the round's index, so
    // a lost, repeated or misplaced block shows as a wrong date.
    std::vector<Round> rounds;
    for (int i = 0; i < 6000; ++i)
        rounds.push_back({"John Smith", "Lakeside Links", std::to_string(i)});
    WriteRounds(rounds);
    ParsedReport report = Write(ReportKind::ChosenGolfer);
    EXPECT_EQ(report.layout, PagedLayout(6000));
    ASSERT_EQ(report.rounds.size(), 6000u);
    // Both ends are checked, and three neighbours about a megabyte into the file: round 2533
    // starts at 2533 * 414 + 2 * 361 = 1049384.
    for (int i : {0, 2532, 2533, 2534, 5999})
        EXPECT_EQ(report.rounds[i].Field("Date"), std::to_string(i));
}

// Which counted call of a clean run is the nth write (0 when there is none).
unsigned long NthWrite(ReportKind kind, int nth)
{
    // The caller removes the file before its failing run as well. Both runs must start alike, or
    // the call number found here could mean another call there.
    std::remove(PRINT_FILE);
    syscall_faults::StartCounting();
    WriteReportFile(kind);
    unsigned long found = 0;
    // nth goes down only at a write, as && skips the decrement for other names. With nth 2, the
    // first write leaves 1 and the second reaches 0, which sets found and ends the loop.
    for (unsigned long n = 1; n <= syscall_faults::Calls() && found == 0; ++n)
        if (std::strcmp(syscall_faults::NameOfCall(n), "write") == 0 && --nth == 0)
            found = n;
    syscall_faults::Clear();
    return found;
}

TEST_F(ReportFile, FailedWriteRemovesTheReport)
{
    WriteCourses({{"Lakeside Links"}});
    std::vector<Round> rounds;
    // With this many rounds there is a second write to fail, after part of the report is already
    // on the disk.
    for (int i = 0; i < 6000; ++i)
        rounds.push_back({"John Smith", "Lakeside Links", std::to_string(i)});
    WriteRounds(rounds);
    struct Case {
        int nthWrite;
        int err;
        syscall_faults::Fault fault;
        APIRET expected;
    };
    // The first and a later write fail, once with part of the data written, and the two errno
    // values must come back as different return codes.
    for (const Case &c : std::vector<Case>{
             {1, ENOSPC, syscall_faults::Fault::Error, ERROR_DISK_FULL},
             {2, ENOSPC, syscall_faults::Fault::Error, ERROR_DISK_FULL},
             {2, ENOSPC, syscall_faults::Fault::ShortWrite, ERROR_DISK_FULL},
             {1, EIO, syscall_faults::Fault::Error, ERROR_WRITE_FAULT},
         }) {
        SCOPED_TRACE(testing::Message() << "write " << c.nthWrite << " errno " << c.err);
        unsigned long call = NthWrite(ReportKind::AllData, c.nthWrite);
        // Zero means the clean run had no such write, and the failure would then not be tested at
        // all.
        ASSERT_NE(call, 0u);
        std::remove(PRINT_FILE);
        syscall_faults::FailAt(call, c.err, c.fault);
        ReportFileResult result = WriteReportFile(ReportKind::AllData);
        // Cleared before the checks, so that they look at the file without a fault armed.
        syscall_faults::Clear();
        EXPECT_NE(result.rc, NO_ERROR);
        EXPECT_EQ(result.rc, c.expected) << DosErrorText(result.rc);
        // Holds for a failure at the second write too: a report that was begun but not finished
        // must not stay behind.
        EXPECT_FALSE(FileExists(PRINT_FILE));
    }
}

TEST_F(ReportFile, ReportThatCannotBeCreatedLeavesOthersFileAlone)
{
    WriteCourses({{"Lakeside Links"}});
    WriteRounds({{"John Smith", "Lakeside Links", "d1"}});
    // The file has to be there during the counting run, so that it meets the same situation as the
    // run that fails.
    testsupport::WriteFile(PRINT_FILE, "someone else's");
    syscall_faults::StartCounting();
    WriteReportFile(ReportKind::AllData);
    unsigned long open = 0;
    for (unsigned long n = 1; n <= syscall_faults::Calls() && open == 0; ++n)
        if (std::strcmp(syscall_faults::NameOfCall(n), "open") == 0)
            open = n;
    syscall_faults::Clear();
    ASSERT_NE(open, 0u);
    // The counting run put a report in its place, so the contents are written anew before the real
    // attempt.
    testsupport::WriteFile(PRINT_FILE, "someone else's");

    syscall_faults::FailAt(open, EACCES);
    ReportFileResult result = WriteReportFile(ReportKind::AllData);
    syscall_faults::Clear();
    EXPECT_EQ(result.rc, ERROR_ACCESS_DENIED);
    // Unlike after a failed write, nothing may be removed here, as the file was not made by this
    // run.
    EXPECT_EQ(ReadFile(PRINT_FILE), "someone else's");
}

#ifndef _WIN32 // the Windows build's C++ library makes no symbolic links
// A symbolic link named PRINT.DAT does not take the report into the file
// it points to: the report goes into a PRINT.DAT of its own.
TEST_F(ReportFile, ALinkNamedPrintDatDoesNotTakeTheReport)
{
    namespace fs = std::filesystem;
    WriteCourses({{"Lakeside Links"}});
    WriteRounds({{"John Smith", "Lakeside Links", "d1"}});
    fs::create_directory("elsewhere");
    testsupport::WriteFile("elsewhere/victim", "the user's own data");
    fs::create_symlink("elsewhere/victim", PRINT_FILE);

    // Write reads PRINT.DAT back by name, so one round shows that the report arrived under that
    // name.
    EXPECT_EQ(Write(ReportKind::AllData).rounds.size(), 1u);
    EXPECT_EQ(ReadFile("elsewhere/victim"), "the user's own data");
    // symlink_status looks at the entry itself. Following the link would find the regular file
    // victim and pass even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PRINT_FILE)));
}
#endif

} // namespace
