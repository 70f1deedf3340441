// A round's course is found by the text of its course field up to the
// terminator, whatever bytes follow it, and never by a longer or shorter
// name: texts ending on either side of every 8-byte boundary of the field,
// each with bytes left behind its terminator, among courses named one
// character longer and shorter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/statistics.h"
#include "tests/stats/statsfixtures.h"
#include "tests/support/tempdir.h"

namespace
{

using namespace statstest;

const std::string G = "A Golfer";
const std::string LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabc"; // 29: the longest name a round holds
// Par 90: a round of 80 on it is under par, on the course sought 8 over.
const std::string ALL_FIVES(18, '5');

std::string Full(int total)
{
    return ScoresAddingUpTo(total);
}

class CourseText : public testsupport::InTempDir, public ::testing::WithParamInterface<int>
{
};

TEST_P(CourseText, FindsItsCourseBehindAnyPadding)
{
    const std::string name = LETTERS.substr(0, static_cast<std::size_t>(GetParam()));
    // At 29 characters the longer name is cut to the same text in a round;
    // the first record of it counts.
    std::vector<Course> courses;
    if (name.size() > 1)
        courses.push_back({name.substr(0, name.size() - 1), "72", ALL_FIVES});
    courses.push_back({name, "72", ALL_FOURS});
    courses.push_back({name + "x", "72", ALL_FIVES});
    WriteCourses(courses);
    // The field: the name, its terminator, then anything up to the field's end.
    const std::string padded = name + std::string(1, '\0') + std::string(29 - name.size(), '#');
    WriteRounds({{G, padded, Full(80)}, {G, name, Full(84)}});

    RunHandicap(G, name);
    EXPECT_EQ(Shown(Field::roundsPlayed), "2");
    EXPECT_EQ(Shown(Field::courseHandicap), "10.0"); // (8 + 12) / 2
    EXPECT_EQ(Shown(Field::allRoundsHandicap), "10.0");
}

INSTANTIATE_TEST_SUITE_P(Lengths, CourseText, ::testing::Values(1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 28, 29));

class CourseField : public testsupport::InTempDir
{
};

// A field filled to its end with no terminator holds 30 characters, a name
// no course record can give a round: it counts for no course, not for the
// one named by its first 29.
TEST_F(CourseField, WithoutTerminatorMatchesNoCourse)
{
    WriteCourses({{LETTERS, "72", ALL_FOURS}});
    WriteRounds({{G, LETTERS, Full(80)}, {G, LETTERS, Full(90)}});
    std::string rounds = testsupport::ReadFile("ROUNDS.DAT");
    rounds[133 + 35 + 29] = 'd'; // the second round's field: 30 letters, no terminator
    testsupport::WriteFile("ROUNDS.DAT", rounds);

    RunHandicap(G, LETTERS);
    EXPECT_EQ(Shown(Field::roundsPlayed), "1");
    EXPECT_EQ(Shown(Field::averageScore), "80.0");
}

} // namespace
