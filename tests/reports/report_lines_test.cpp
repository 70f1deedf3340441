// The lines of an All Data report round by round: score lines of every kind
// of cell, header fields that fill their width or hold bytes past their
// terminator, and each round shown with its own course's data however many
// courses and rounds there are.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/report.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/tempdir.h"

using namespace reporttest;
using testsupport::ReadFile;

namespace
{

class ReportLines : public testsupport::InTempDir
{
  protected:
    // A failed write or an uncut report is only recorded here, because the fatal ASSERT macros
    // need a void function. Callers therefore assert the number of rounds before they index into
    // them.
    ParsedReport WriteAllData()
    {
        ReportFileResult result = WriteReportFile(ReportKind::AllData);
        EXPECT_EQ(result.rc, NO_ERROR);
        ParsedReport parsed = ParseReport(ReadFile(PRINT_FILE));
        EXPECT_EQ(parsed.error, "");
        return parsed;
    }
};

// A cell as stored: exactly these bytes, the rest of its 3 bytes NUL.
std::string Cell(const char *bytes, std::size_t n)
{
    // The length is passed in so that a cell can hold any bytes. n must not exceed 3: the
    // subtraction is unsigned and would wrap to a huge count. Cell("10", 2) gives '1', '0', NUL,
    // and Cell("100", 3) leaves no room for a terminator.
    return std::string(bytes, n) + std::string(3 - n, '\0');
}

TEST_F(ReportLines, ScoreLinesShowEachCellsValue)
{
    struct Case {
        const char *what;
        std::vector<std::string> cells; // 18 cells
        // The 4 bytes that follow the cells in the record; whatever they hold, the line must not
        // change.
        std::string reserved;
        std::string line;
    };
    const std::string five = Cell("5", 1);
    const std::string empty = Cell("", 0);
    // Eighteen fives add up to 90, so the expected total moves by the odd cell's value less 5: a
    // 10 gives 95, a -3 gives 82, and a cell that counts as 0 gives 85.
    auto fives = [&](std::size_t hole, const std::string &cell) {
        std::vector<std::string> cells(18, five);
        cells[hole] = cell;
        return cells;
    };
    // Here the other 17 cells are empty and print as 0, which leaves the total equal to the one
    // cell and lets it stay below ten.
    auto only = [&](std::size_t hole, const std::string &cell) {
        std::vector<std::string> cells(18, empty);
        cells[hole] = cell;
        return cells;
    };
    // The front nine hold 4 each and the back nine stay empty, so the total is 9 * 4 = 36.
    std::vector<std::string> nine(18, empty);
    for (std::size_t h = 0; h < 9; ++h)
        nine[h] = Cell("4", 1);
    // Neighbouring holes differ, so a cell printed in the wrong place shows. The sum is 45 for the
    // first nine, then 0, then 44 for 9 down to 2: 89.
    std::vector<std::string> mixed;
    for (const char *digit :
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "9", "8", "7", "6", "5", "4", "3", "2"})
        mixed.push_back(Cell(digit, 1));

    // Each cell is printed 3 wide and the total 4 wide, which is why 100 touches the 5 before it
    // as "5100". ':' and '/' are the characters just after '9' and just before '0', and 0xb5 is
    // '5' with the high bit set; all three must count as 0. Some literals are split because an
    // escape would otherwise take in the digit after it: "\x7f" followed by 9, "\0" followed by 3.
    const std::vector<Case> cases = {
        {"one digit each", mixed, std::string(4, '\0'),
         "\r\nScore :  1  2  3  4  5  6  7  8  9  0  9  8  7  6  5  4  3  2 =  89\r\n"},
        {"bytes after the record's cells", std::vector<std::string>(18, five),
         "\x7f"
         "9Z\x80",
         "\r\nScore :  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5 =  90\r\n"},
        {"nine holes played", nine, std::string(4, '\0'),
         "\r\nScore :  4  4  4  4  4  4  4  4  4  0  0  0  0  0  0  0  0  0 =  36\r\n"},
        {"a total under ten", only(17, Cell("7", 1)), std::string(4, '\0'),
         "\r\nScore :  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  7 =   7\r\n"},
        {"a byte after the terminator", fives(4, std::string("6\0Z", 3)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  6  5  5  5  5  5  5  5  5  5  5  5  5  5 =  91\r\n"},
        {"two digits first", fives(0, Cell("10", 2)), std::string(4, '\0'),
         "\r\nScore : 10  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5 =  95\r\n"},
        {"two digits last", fives(17, Cell("12", 2)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5 12 =  97\r\n"},
        {"a blank before the digit", fives(3, Cell(" 7", 2)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  7  5  5  5  5  5  5  5  5  5  5  5  5  5  5 =  92\r\n"},
        {"a letter", fives(8, Cell("x", 1)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  5  5  5  5  0  5  5  5  5  5  5  5  5  5 =  85\r\n"},
        {"the bytes either side of the digits", fives(1, Cell(":", 1)), std::string(4, '\0'),
         "\r\nScore :  5  0  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5 =  85\r\n"},
        {"a slash", fives(2, Cell("/", 1)), std::string(4, '\0'),
         "\r\nScore :  5  5  0  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5 =  85\r\n"},
        {"a byte above 127", fives(5, Cell("\xb5", 1)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  5  0  5  5  5  5  5  5  5  5  5  5  5  5 =  85\r\n"},
        {"an empty cell with a byte after it",
         fives(6, std::string("\0"
                              "3",
                              2) +
                      '\0'),
         std::string(4, '\0'), "\r\nScore :  5  5  5  5  5  5  0  5  5  5  5  5  5  5  5  5  5  5 =  85\r\n"},
        {"a sign", fives(7, Cell("-3", 2)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  5  5  5 -3  5  5  5  5  5  5  5  5  5  5 =  82\r\n"},
        {"three digits", fives(9, Cell("100", 3)), std::string(4, '\0'),
         "\r\nScore :  5  5  5  5  5  5  5  5  5100  5  5  5  5  5  5  5  5 = 185\r\n"},
    };

    // All the cases become rounds of one log on one course, so a single report covers them and
    // round i of the report belongs to case i.
    WriteCourses({{"Lakeside Links"}});
    std::vector<Round> rounds;
    for (const Case &c : cases) {
        Round round{"John Smith", "Lakeside Links", "d1"};
        // The dots stand for empty cells; the bytes under test come from cells, which is used in
        // place of scores when it is given.
        round.scores = std::string(18, '.');
        round.cells = c.cells;
        round.reserved = c.reserved;
        rounds.push_back(round);
    }
    WriteRounds(rounds);
    ParsedReport report = WriteAllData();
    ASSERT_EQ(report.rounds.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(report.rounds[i].score, cases[i].line) << cases[i].what;
}

TEST_F(ReportLines, HeaderFieldsEndAtTheirTerminatorOrWidth)
{
    WriteCourses({{"Lakeside Links", "72", "6500"}});
    // 35 and 10 characters fill the golfer and date fields completely, so no terminator is stored
    // and only the field width ends the text.
    Round full{std::string(35, 'G'), "Lakeside Links", std::string(10, '9')};
    // The explicit lengths keep the bytes behind the NUL; built from the bare literal, each string
    // would end at "Ann", "Lakeside Links" or "95/06".
    Round junk{std::string("Ann\0zzzzzzzzzzzzzzzzzzzzzz", 26), std::string("Lakeside Links\0qqqqqqq", 22),
               std::string("95/06\0xxxx", 10)};
    WriteRounds({full, junk});
    ParsedReport report = WriteAllData();
    ASSERT_EQ(report.rounds.size(), 2u);
    EXPECT_EQ(report.rounds[0].header, "\r\nName  :  " + std::string(35, 'G') +
                                           "\r\nCourse:  Lakeside Links\r\nDate  :  " + std::string(10, '9') +
                                           "\r\nLength:  6500\r\nRating:  72");
    // The bytes past a terminator are neither shown nor left in the block,
    // and they do not keep the course from being found.
    EXPECT_EQ(
        report.rounds[1].header,
        "\r\nName  :  Ann\r\nCourse:  Lakeside Links\r\nDate  :  95/06\r\nLength:  6500\r\nRating:  72");
}

TEST_F(ReportLines, EachRoundShowsItsOwnCourse)
{
    // Enough courses that the table of courses found grows several times,
    // their rounds interleaved; a course named twice (the later record
    // counts), long names stored cut in their rounds (two of them alike in
    // their first 29 characters: the later counts) and courses that are not
    // in COURSE.DAT between them.
    std::vector<Course> courses;
    // The length 5000 + i is different for each of these courses, so it tells which record was
    // used. Course 299, for example, has rating 89, length 5299 and par 5 on each hole, 90 in
    // total.
    for (int i = 0; i < 300; ++i) {
        Course c{"Course " + std::to_string(i), std::to_string(60 + i % 30), std::to_string(5000 + i)};
        c.pars = std::string(18, static_cast<char>('3' + i % 3));
        courses.push_back(c);
    }
    const std::string longName = "Royal Lakeside Links Championship Course"; // 40 characters
    // 29 characters plus a terminator fill the 30-byte course field of a round. The cut name is
    // "Royal Lakeside Links Champion", which both long names below begin with.
    const std::string cut = longName.substr(0, 29);
    courses.push_back({longName, "71", "7100", std::string(18, '4')});
    courses.push_back({cut + " West", "74", "7400", std::string(18, '5')});
    // This second "Course 7" replaces the one from the loop, so its rounds expect 9999, 99 and a
    // par total of 6 * 18 = 108.
    courses.push_back({"Course 7", "99", "9999", std::string(18, '6')});
    WriteCourses(courses);

    struct Expected {
        std::string course, length, rating;
        int parTotal;
    };
    std::vector<Round> rounds;
    std::vector<Expected> expected;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 300; ++i) {
            // 7 and 300 have no common factor, so each pass visits all 300 courses once, in steps
            // of 7. The passes start at courses 0, 101 and 202, so a course's three rounds lie far
            // apart in the log.
            int n = (i * 7 + pass * 101) % 300;
            std::string name = "Course " + std::to_string(n);
            rounds.push_back({"John Smith", name, "d"});
            if (n == 7)
                expected.push_back({name, "9999", "99", 6 * 18});
            else
                expected.push_back(
                    {name, std::to_string(5000 + n), std::to_string(60 + n % 30), (3 + n % 3) * 18});
            // Six times a pass, at i = 0, 50 up to 250, three special rounds are mixed in. The log
            // thus holds 3 * (300 + 18) = 954 rounds.
            if (i % 50 == 0) {
                rounds.push_back({"John Smith", cut, "d"});
                expected.push_back({cut, "7400", "74", 90});
                rounds.push_back({"John Smith", "Course 300", "d"});
                // The names made above stop at "Course 299". A round on an unknown course still
                // prints its par line, with a total of 0, while length and rating stay blank.
                expected.push_back({"Course 300", "", "", 0});
                // A course field of 30 bytes with no terminator is no course's name.
                rounds.push_back({"John Smith", cut + "X", "d"});
                expected.push_back({cut + "X", "", "", 0});
            }
        }
    }
    WriteRounds(rounds);
    ParsedReport report = WriteAllData();
    // The lists are compared by position, so a missing or extra round has to end the test here,
    // before the loop reads past an end.
    ASSERT_EQ(report.rounds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PrintedRound &r = report.rounds[i];
        SCOPED_TRACE(testing::Message() << "round " << i << " on " << expected[i].course);
        EXPECT_EQ(r.Field("Course"), expected[i].course);
        EXPECT_EQ(r.Field("Length"), expected[i].length);
        EXPECT_EQ(r.Field("Rating"), expected[i].rating);
        // The total is the last number on the par line.
        EXPECT_EQ(LineNumbers(r.par).back(), expected[i].parTotal);
    }
}

} // namespace
