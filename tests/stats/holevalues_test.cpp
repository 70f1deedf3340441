// Every way of writing a hole's value gives the same figures: a log of
// typed rounds (one digit and its terminator in every cell, empty cells for
// holes not played) against the same log with every cell spelt otherwise
// ("05", " 5", "+5", "5 ", "0", " ", bytes behind a terminator ...). The
// statistics read typed rounds on a quicker path than other cells, so the
// two logs must agree on every figure, to the last bit of each value.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "stats/statistics.h"
#include "tests/stats/statsfixtures.h"
#include "tests/support/tempdir.h"

namespace
{

using namespace statstest;

const std::string G = "A Golfer";

// Pars of every one-digit kind: 3, 4 and 5, and 0, 1, 2 and 6 to 9, which
// count in the birdies, pars and bogeys but in no par's average.
const std::vector<Course> COURSES = {
    {"Lakeside", "70", PARS_72},
    {"Odd Pars", "68", "029345678912345345"},
    {"Short", "66", "333333333333333333"},
};

// Over-par steps per hole, cycled: birdies, pars, bogeys and farther off.
const int STEPS[] = {0, -1, 1, 0, 2, -2, 0, 1, -1, 3, 0, -3, 1, 0, 4, -1, 0, 2, 1, -4, 0};

// A typed round: the course's par plus a step at each hole, kept to one
// digit 1 to 9; holes outside first..last left empty.
std::vector<std::string> TypedCells(const std::string &pars, int seed, int first, int last)
{
    std::vector<std::string> cells(18);
    for (int h = first; h <= last; ++h) {
        const int step = STEPS[(seed * 7 + h) % std::size(STEPS)];
        const int score = std::clamp(pars[static_cast<std::size_t>(h - 1)] - '0' + step, 1, 9);
        cells[static_cast<std::size_t>(h - 1)] = std::string(1, static_cast<char>('0' + score));
    }
    return cells;
}

// The same value spelt another way, by k: what HoleValue reads as it.
std::string Respelt(const std::string &cell, int k)
{
    if (cell.empty()) {
        const std::string empties[] = {"0", " ", std::string("\0z9", 3), "00", "-0", std::string("\0\0", 2)};
        return empties[k % std::size(empties)];
    }
    const std::string d = cell;
    const std::string digits[] = {"0" + d, " " + d, "+" + d, d + " ", d + "x", d + std::string("\0z", 2)};
    return digits[k % std::size(digits)];
}

struct Figures {
    std::vector<std::string> shown;
    std::vector<float> values;
};

// The figures of the rounds over COURSE.DAT as it stands.
Figures FiguresOf(const std::vector<Round> &rounds, const std::string &chosenCourse)
{
    WriteRounds(rounds);
    RunHandicap(G, chosenCourse);
    Figures f;
    for (int field = 0; field <= static_cast<int>(Field::eighteenHoleRounds); ++field)
        f.shown.push_back(Shown(static_cast<Field>(field)));
    const StatisticsResult &r = statisticsResult;
    for (const StatisticValue *v :
         {&r.averageScore, &r.lastFiveAverageScore, &r.courseAverageScore, &r.courseLastFiveAverageScore,
          &r.allRoundsHandicap, &r.lastFiveHandicap, &r.courseHandicap, &r.courseLastFiveHandicap,
          &r.birdiePercentage, &r.parPercentage, &r.bogeyPercentage, &r.averageStrokesPerHole,
          &r.averageStrokesPar3, &r.averageStrokesPar4, &r.averageStrokesPar5})
        f.values.push_back(v->value);
    return f;
}

class HoleSpellings : public testsupport::InTempDir
{
};

TEST_F(HoleSpellings, GiveTheFiguresOfTypedRounds)
{
    // Eighteen-hole rounds on every course, nine-hole rounds of either nine,
    // rounds missing a hole in the middle and a few with a score of two
    // digits.
    std::vector<Round> typed;
    for (int i = 0; i < 72; ++i) {
        const Course &course = COURSES[static_cast<std::size_t>(i % COURSES.size())];
        int first = 1, last = 18;
        if (i % 6 == 4)
            last = 9;
        if (i % 6 == 5)
            first = 10;
        std::vector<std::string> cells = TypedCells(course.pars, i, first, last);
        if (i % 9 == 7)
            cells[static_cast<std::size_t>(i % 17 + 1)].clear();
        if (i % 9 == 2)
            cells[static_cast<std::size_t>(i % 18)] = "1" + std::to_string(i % 3); // a score of two digits
        typed.push_back({G, course.name, "", cells});
    }
    // A long run of the highest scores on one course, far more strokes on
    // each hole than a byte can count.
    for (int i = 0; i < 40; ++i)
        typed.push_back({G, "Short", "", std::vector<std::string>(18, i % 2 ? "9" : "8")});
    // Another golfer's rounds, typed, to be left out either way.
    typed.push_back({"Another Golfer", "Lakeside", std::string(18, '1')});

    // Every other round keeps its digits typed and writes "0" in its empty
    // cells: "0" among typed digits is no score either.
    std::vector<Round> respelt = typed;
    int k = 0;
    for (std::size_t i = 0; i < respelt.size(); ++i) {
        if (respelt[i].golfer != G)
            continue;
        for (std::string &cell : respelt[i].cells) {
            if (i % 2 == 0)
                cell = Respelt(cell, k++);
            else if (cell.empty())
                cell = "0";
        }
    }

    WriteCourses(COURSES);
    for (const char *chosen : {"Lakeside", "Odd Pars"}) {
        SCOPED_TRACE(chosen);
        const Figures plain = FiguresOf(typed, chosen);
        ASSERT_EQ(plain.shown[static_cast<int>(Field::roundsPlayed)], "112");
        // Every kind of hole occurs, so no figure agrees by being empty.
        for (Field f : {Field::birdiePercentage, Field::parPercentage, Field::bogeyPercentage,
                        Field::averageStrokesPar3, Field::averageStrokesPar4, Field::averageStrokesPar5})
            EXPECT_NE(plain.shown[static_cast<int>(f)], "  0.0") << FieldName(f);

        const Figures other = FiguresOf(respelt, chosen);
        for (std::size_t i = 0; i < plain.shown.size(); ++i)
            EXPECT_EQ(other.shown[i], plain.shown[i]) << FieldName(static_cast<Field>(i));
        EXPECT_EQ(other.values, plain.values);
    }
}

// The same on a course with a par of two digits, which the quicker path
// must leave alone.
TEST_F(HoleSpellings, AgreeOnACourseWithAParOfTwoDigits)
{
    WriteCourses({{"Long", "72", PARS_72}});
    std::string course = testsupport::ReadFile("COURSE.DAT");
    course.replace(52, 2, "10"); // hole 1's par field, with no room for a terminator
    testsupport::WriteFile("COURSE.DAT", course);

    const std::vector<std::string> typed = TypedCells(PARS_72, 3, 1, 18);
    std::vector<std::string> respelt;
    for (std::size_t h = 0; h < typed.size(); ++h)
        respelt.push_back(Respelt(typed[h], static_cast<int>(h)));
    const Figures plain = FiguresOf({{G, "Long", "", typed}}, "Long");
    ASSERT_EQ(plain.shown[static_cast<int>(Field::roundsPlayed)], "1");
    const Figures other = FiguresOf({{G, "Long", "", respelt}}, "Long");
    EXPECT_EQ(other.shown, plain.shown);
    EXPECT_EQ(other.values, plain.values);
}

} // namespace
