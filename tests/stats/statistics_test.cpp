// ComputeStatistics and the last-five figures over ROUNDS.DAT and
// COURSE.DAT fixtures: each row is a log and the figures the dialog must
// show for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stats/statistics.h"
#include "tests/stats/statsfixtures.h"
#include "tests/support/tempdir.h"

namespace
{

using namespace statstest;
using ::testing::UnorderedElementsAre;
using F = Field;

// The tables further down copy these constants while they are being initialised. Within one file
// that happens in order of definition, so the constants have to stay above the tables.
const std::string G = "A Golfer";
const Course LAKESIDE{"Lakeside", "70", PARS_72};
// The rating of 67 is below the 68 a round needs for the QRA handicap, so rounds here count in the
// other figures but not in that one.
const Course HILLTOP{"Hilltop", "67", "443544345443544344"}; // par 71
const Course LINKS{"Links", "72", ALL_FOURS};                // par 72
// Same rating and pars as Links, so only the name can keep its rounds out of the figures of the
// chosen course.
const Course OTHER{"Other", "72", ALL_FOURS};
const Course BAYVIEW{"Bayview", "72", PARS_72};

// Scores on all eighteen holes. A nine-hole round is built with ScoresAddingUpTo and its first and
// last hole instead.
std::string Full(int total)
{
    return ScoresAddingUpTo(total);
}

// One log and what it must show. The golfer comes last and has a default, so a row names one only
// when it is not the usual golfer.
struct LogCase {
    const char *name;
    std::vector<Course> courses;
    std::vector<Round> rounds;
    std::string chosenCourse;
    std::vector<Expectation> expected;
    std::string golfer = G;
};

// Lets googletest name the row in a failure message instead of printing its bytes.
std::ostream &operator<<(std::ostream &out, const LogCase &c)
{
    return out << c.name;
}

// Each row runs in the fixture's temporary directory, where its COURSE.DAT and ROUNDS.DAT are
// written.
class StatisticsOfLog : public testsupport::InTempDir, public ::testing::WithParamInterface<LogCase>
{
};

TEST_P(StatisticsOfLog, ShowsTheseFigures)
{
    const LogCase &c = GetParam();
    // Both files must be in place before RunHandicap, which works out the figures from them.
    WriteCourses(c.courses);
    WriteRounds(c.rounds);
    RunHandicap(c.golfer, c.chosenCourse);
    // Every row needs at least one round that counts; logs without one belong to NotEnoughRounds
    // below.
    EXPECT_FALSE(statisticsResult.notEnoughRounds);
    // Only the figures a row lists are checked, as the texts the dialog shows. A row can so keep
    // to the rule it is named after.
    for (const Expectation &e : c.expected)
        EXPECT_EQ(Shown(e.field), e.text) << FieldName(e.field);
}

// Back nine 5 4 3 5 4 5 3 4 5 (38) on pars 4 4 3 5 4 4 3 4 5: seven pars, two bogeys.
const std::string BACK_NINE_38 = std::string(9, '.') + "543545345";
// Every hole but hole 5, adding up to 78.
const std::string NO_HOLE_5_78 = "5555.5555554444444";
// Eagle, double bogey, birdie, par, bogey, then thirteen pars on par 4s: 72.
const std::string EAGLE_TO_DOUBLE = "263454444444444444";
// 32 characters: rounds keep the first 29.
const std::string LONG_COURSE = "Lakeside Links Golf Country Club";

// WorkedExample: the nine holes of 45 are doubled to 90, so the average is (85 + 90 + 69) / 3 =
// 81.3. Over par the rounds are 13, 18 and -2; the overall handicap takes the -2 as 0, giving 31 /
// 3 = 10.3, while the last-five handicap keeps it, giving 29 / 3 = 9.7. In
// NoScoreOnHoleOneMakesANineHoleRound seventeen fours make 68, doubled to 136, and the par of the
// same holes is doubled too, so the handicap is 0.0. In RoundWithoutScoresTakesASlotThatStaysEmpty
// the sixth round overwrites the 70, and the empty slot is left out of the divisor: 300 / 4 =
// 75.0.
const LogCase LOG_CASES[] = {
    {"WorkedExample",
     {LAKESIDE, HILLTOP},
     {{G, "Lakeside", Full(85)}, {G, "Lakeside", ScoresAddingUpTo(45, 1, 9)}, {G, "Hilltop", Full(69)}},
     "Lakeside",
     {{F::averageScore, "81.3"},
      {F::allRoundsHandicap, "10.3"},
      {F::courseAverageScore, "87.5"},
      {F::courseHandicap, "15.5"},
      {F::qraHandicap, "0"},
      {F::roundsPlayed, "3"},
      {F::eighteenHoleRounds, "2"},
      // (85 + 90 + 69) / 3 and (13 + 18 - 2) / 3 over the ring.
      {F::lastFiveAverageScore, "81.3"},
      {F::lastFiveHandicap, "9.7"},
      {F::courseLastFiveAverageScore, "87.5"},
      {F::courseLastFiveHandicap, "15.5"}}},
    {"NoCourseChosenGivesZeroCourseFigures",
     {LAKESIDE, HILLTOP},
     {{G, "Lakeside", Full(85)}, {G, "Lakeside", ScoresAddingUpTo(45, 1, 9)}, {G, "Hilltop", Full(69)}},
     "Course not choosen",
     {{F::averageScore, "81.3"},
      {F::courseAverageScore, "0.0"},
      {F::courseHandicap, "0.0"},
      {F::courseLastFiveAverageScore, "0.0"},
      {F::courseLastFiveHandicap, "0.0"}}},
    {"BackNineOnlyIsDoubledButItsHolesCountOnce",
     {BAYVIEW},
     {{G, "Bayview", BACK_NINE_38}, {G, "Bayview", BACK_NINE_38}, {G, "Bayview", BACK_NINE_38}},
     "Bayview",
     {{F::roundsPlayed, "3"},
      {F::eighteenHoleRounds, "0"},
      {F::qraHandicap, "0"},
      {F::averageScore, "76.0"},
      {F::allRoundsHandicap, "4.0"},
      {F::lastFiveAverageScore, "76.0"},
      {F::parPercentage, "77.8"},
      {F::bogeyPercentage, "22.2"},
      {F::birdiePercentage, "0.0"},
      {F::averageStrokesPerHole, "4.2"},
      {F::averageStrokesPar3, "3.0"},
      {F::averageStrokesPar4, "4.4"},
      {F::averageStrokesPar5, "5.0"}}},
    {"NoScoreOnHoleOneMakesANineHoleRound",
     {LINKS},
     {{G, "Links", "." + std::string(17, '4')}},
     "Links",
     {{F::eighteenHoleRounds, "0"}, {F::averageScore, "136.0"}, {F::allRoundsHandicap, "0.0"}}},
    {"NoScoreOnHoleFiveLeavesAnEighteenHoleQraRound",
     {LINKS},
     {{G, "Links", Full(85)}, {G, "Links", NO_HOLE_5_78}, {G, "Links", Full(90)}},
     "Links",
     {{F::eighteenHoleRounds, "3"},
      {F::qraHandicap, "15"},         // 78, then 85
      {F::allRoundsHandicap, "13.7"}, // (13 + 10 + 18) / 3: hole 5's par left out
      {F::averageScore, "84.3"}}},
    {"UnderParAddsNothingOverallButCountsOnTheCourse",
     {LINKS},
     {{G, "Links", Full(70)}},
     "Links",
     {{F::allRoundsHandicap, "0.0"}, {F::courseHandicap, "-2.0"}, {F::lastFiveHandicap, "-2.0"}}},
    {"NegativeHandicapsKeepTheirSign",
     {LINKS},
     {{G, "Links", Full(70)}, {G, "Links", Full(71)}},
     "Links",
     {{F::allRoundsHandicap, "0.0"},
      {F::courseHandicap, "-1.5"},
      {F::lastFiveHandicap, "-1.5"},
      {F::courseLastFiveHandicap, "-1.5"}}},
    {"EagleAndDoubleBogeyCountOnlyInTheDivisor",
     {LINKS},
     {{G, "Links", EAGLE_TO_DOUBLE}},
     "Links",
     {{F::parPercentage, "77.8"},
      {F::birdiePercentage, "5.6"},
      {F::bogeyPercentage, "5.6"},
      {F::averageStrokesPerHole, "4.0"},
      {F::averageStrokesPar4, "4.0"}}},
    {"ParSixHoleCountsInHoleFiguresButNoParAverage",
     {{"Long", "72", "644444444444444444"}},
     {{G, "Long", "644444444444444444"}},
     "Long",
     {{F::parPercentage, "100.0"},
      {F::averageStrokesPerHole, "4.1"}, // 74 / 18
      {F::averageStrokesPar3, "0.0"},
      {F::averageStrokesPar4, "4.0"},
      {F::averageStrokesPar5, "0.0"},
      {F::allRoundsHandicap, "0.0"}}},
    {"FirstCourseRecordOfANameWins",
     {LINKS, {"Links", "60", std::string(18, '3')}},
     {{G, "Links", Full(80)}, {G, "Links", Full(82)}, {G, "Links", Full(84)}},
     "Links",
     {{F::allRoundsHandicap, "10.0"}, {F::qraHandicap, "12"}}},
    {"LongNamesMatchTheirRoundsCut",
     {{LONG_COURSE, "72", ALL_FOURS}},
     {{"Bartholomew Featherstonehaugh-Smyt", LONG_COURSE.substr(0, 29), Full(80)}},
     LONG_COURSE,
     {{F::roundsPlayed, "1"}, {F::courseAverageScore, "80.0"}},
     "Bartholomew Featherstonehaugh-Smyth"},
    {"OnlyTheGolfersRoundsOnKnownCoursesCount",
     {LINKS},
     {{G, "Links", Full(80)},
      {"a golfer", "Links", Full(99)},
      {"B Golfer", "Links", Full(99)},
      {G, "Nowhere", Full(99)},
      {G, "links", Full(99)}},
     "Links",
     {{F::roundsPlayed, "1"}, {F::averageScore, "80.0"}}},
    {"CellsBeyondOneDigit",
     {LINKS},
     // 10, a blank before 5 (a bogey), a letter (no score: its par leaves
     // the total), then fifteen pars: 75 on 68 over 17 holes.
     {{G,
       "Links",
       "",
       {"10", " 5", "x", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}}},
     "Links",
     {{F::eighteenHoleRounds, "1"},
      {F::averageScore, "75.0"},
      {F::allRoundsHandicap, "7.0"},
      {F::parPercentage, "88.2"},
      {F::bogeyPercentage, "5.9"},
      {F::averageStrokesPerHole, "4.4"},
      {F::averageStrokesPar4, "4.4"}}},
    {"BytesBehindATerminatorDoNotMatter",
     {LINKS},
     {{std::string("A Golfer\0Old Name", 17), std::string("Links\0Lakeside", 14), Full(80)}},
     "Links",
     {{F::roundsPlayed, "1"}, {F::courseAverageScore, "80.0"}}},
    // The last five.
    {"SevenRoundsKeepTheLastFive",
     {LINKS},
     {{G, "Links", Full(71)},
      {G, "Links", Full(72)},
      {G, "Links", Full(73)},
      {G, "Links", Full(74)},
      {G, "Links", Full(75)},
      {G, "Links", Full(76)},
      {G, "Links", Full(77)}},
     "Links",
     {{F::averageScore, "74.0"}, {F::lastFiveAverageScore, "75.0"}, {F::lastFiveHandicap, "3.0"}}},
    {"ThreeRoundsLeaveTwoEmptySlots",
     {LINKS},
     {{G, "Links", Full(80)}, {G, "Links", Full(82)}, {G, "Links", Full(84)}},
     "Links",
     {{F::lastFiveAverageScore, "82.0"},
      {F::lastFiveHandicap, "10.0"},
      {F::courseLastFiveAverageScore, "82.0"},
      {F::courseLastFiveHandicap, "10.0"}}},
    {"FiveRoundsFrom70To90",
     {LINKS},
     {{G, "Links", Full(70)},
      {G, "Links", Full(75)},
      {G, "Links", Full(80)},
      {G, "Links", Full(85)},
      {G, "Links", Full(90)}},
     "Links",
     {{F::lastFiveAverageScore, "80.0"}, {F::lastFiveHandicap, "8.0"}}},
    {"LastFiveHandicapAveragesTheSignedDifference",
     {LINKS},
     {{G, "Links", Full(70)}, {G, "Links", Full(74)}},
     "Links",
     {{F::lastFiveHandicap, "0.0"}, {F::allRoundsHandicap, "1.0"}}},
    {"RoundWithoutScoresTakesASlotThatStaysEmpty",
     {LINKS},
     {{G, "Links", Full(70)},
      {G, "Links", std::string(18, '.')},
      {G, "Links", Full(72)},
      {G, "Links", Full(74)},
      {G, "Links", Full(76)},
      {G, "Links", Full(78)}},
     "Links",
     {{F::roundsPlayed, "6"},
      {F::lastFiveAverageScore, "75.0"}, // 72, 74, 76, 78
      {F::lastFiveHandicap, "3.0"}}},
    {"CourseRingTakesOnlyTheChosenCourse",
     {LINKS, OTHER},
     {{G, "Links", Full(71)},
      {G, "Other", Full(90)},
      {G, "Links", Full(72)},
      {G, "Other", Full(91)},
      {G, "Links", Full(73)},
      {G, "Links", Full(74)},
      {G, "Links", Full(75)},
      {G, "Links", Full(76)}},
     "Links",
     {{F::courseLastFiveAverageScore, "74.0"},
      {F::courseLastFiveHandicap, "2.0"},
      {F::lastFiveAverageScore, "77.8"}, // 91, 73, 74, 75, 76
      {F::courseAverageScore, "73.5"}}},
};

// The row's name becomes part of the test's name, so it has to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Logs, StatisticsOfLog, ::testing::ValuesIn(LOG_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The QRA handicap: the second-lowest of three or more eighteen-hole rounds
// on courses rated 68 or more, less 70.
struct QraCase {
    // The rating is text because that is how a course record is written; the scores are totals of
    // full rounds in the order they are logged.
    const char *name;
    std::string rating;
    std::vector<int> scores;
    LONG expected;
};

class QraHandicap : public testsupport::InTempDir, public ::testing::WithParamInterface<QraCase>
{
};

TEST_P(QraHandicap, IsTheSecondLowestLess70)
{
    const QraCase &c = GetParam();
    // The par of 72 plays no part in the expected numbers: the handicap is taken from 70 whatever
    // the course's par.
    WriteCourses({{"Links", c.rating, ALL_FOURS}});
    std::vector<Round> rounds;
    // The order of the scores is kept in the log, since some rows differ from others only in that
    // order.
    for (int score : c.scores)
        rounds.push_back({G, "Links", Full(score)});
    WriteRounds(rounds);
    RunHandicap(G, "Links");
    // Compared as a number, not as shown text, because the result holds it as a LONG.
    EXPECT_EQ(statisticsResult.qraHandicap, c.expected);
}

// Ascending and Descending both have 85 as second-lowest, and 85 - 70 = 15. In the tied rows the
// second 80 is itself the second-lowest, giving 10 and not 15; TieAfterAHigherScore has that
// second 80 arrive when 85 already holds the place. BelowSeventyIsNegative gives 65 - 70 = -5, so
// the result is not held at zero. With two rounds, or a rating of 67, it is 0.
const QraCase QRA_CASES[] = {
    {"Ascending", "70", {80, 85, 90}, 15},
    {"Descending", "70", {90, 85, 80}, 15},
    {"TiedLowestIsAlsoSecond", "70", {80, 80, 90}, 10},
    {"TieAfterAHigherScore", "70", {85, 80, 80}, 10},
    {"TwoRoundsAreNotEnough", "70", {80, 85}, 0},
    {"Rated67NeverCounts", "67", {80, 85, 90}, 0},
    {"Rated68Counts", "68", {80, 85, 90}, 15},
    {"FourRounds", "72", {95, 80, 85, 90}, 15},
    {"BelowSeventyIsNegative", "72", {72, 60, 65}, -5},
};

INSTANTIATE_TEST_SUITE_P(Rounds, QraHandicap, ::testing::ValuesIn(QRA_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Logs in which no round counts.
struct EmptyCase {
    // The flags tell a missing file from an empty one: with writeRounds false no ROUNDS.DAT is
    // written, with it true and no rounds the file is there but holds no record.
    const char *name;
    bool writeCourses;
    bool writeRounds;
    std::vector<Round> rounds;
};

class NotEnoughRounds : public testsupport::InTempDir, public ::testing::WithParamInterface<EmptyCase>
{
};

TEST_P(NotEnoughRounds, IsSetAndEveryFigureIsZero)
{
    const EmptyCase &c = GetParam();
    // The blank at the end of "Lakeside " is meant. A round on "Lakeside" must not find this
    // course, because a blank at the end is part of the name.
    if (c.writeCourses)
        WriteCourses({LINKS, {"Lakeside ", "70", PARS_72}});
    if (c.writeRounds)
        WriteRounds(c.rounds);
    RunHandicap(G, "Links");
    // The flag alone is not enough: the count and the averages are checked as well, since each
    // average would otherwise divide by a count of zero.
    EXPECT_TRUE(statisticsResult.notEnoughRounds);
    EXPECT_EQ(statisticsResult.roundsPlayed, 0);
    for (F f : {F::averageScore, F::allRoundsHandicap, F::lastFiveAverageScore, F::courseAverageScore,
                F::parPercentage, F::averageStrokesPerHole})
        EXPECT_EQ(Shown(f), "0.0") << FieldName(f);
}

// OnlyOtherGolfers includes "A Golfer " with a blank at the end, which is another golfer. In
// OnlyUnknownCourses the round on "Lakeside" meets the record "Lakeside " and stays unmatched.
// NoCourseFile has a round by the right golfer, but with no course record to give its pars it does
// not count.
const EmptyCase EMPTY_CASES[] = {
    {"NoRoundsFile", true, false, {}},
    {"EmptyRoundsFile", true, true, {}},
    {"OnlyOtherGolfers", true, true, {{"B Golfer", "Links", Full(80)}, {"A Golfer ", "Links", Full(80)}}},
    {"OnlyUnknownCourses", true, true, {{G, "Nowhere", Full(80)}, {G, "Lakeside", Full(80)}}},
    {"NoCourseFile", false, true, {{G, "Links", Full(80)}}},
};

INSTANTIATE_TEST_SUITE_P(Logs, NotEnoughRounds, ::testing::ValuesIn(EMPTY_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// These tests look at the ring itself after a run, where a round in the wrong slot or array shows
// even if the averages happen to agree.
class LastFiveRingOfLog : public testsupport::InTempDir
{
};

TEST_F(LastFiveRingOfLog, HoldsTheLastFiveCountedRoundsOfEachScope)
{
    // Both courses have a par of 72, so each slot of allPar is 72 whichever course its round was
    // played on.
    WriteCourses({LINKS, OTHER});
    // Eight rounds for the overall ring and six for the course ring, so both go past five and
    // start to overwrite their oldest slots.
    WriteRounds({{G, "Links", Full(71)},
                 {G, "Other", Full(90)},
                 {G, "Links", Full(72)},
                 {G, "Other", ScoresAddingUpTo(45, 1, 9)},
                 {G, "Links", Full(73)},
                 {G, "Links", Full(74)},
                 {G, "Links", Full(75)},
                 {G, "Links", Full(76)}});
    RunHandicap(G, "Links");
    // A reference to the global ring that RunHandicap fills, so it must be read before another
    // run.
    const LastFiveRing &ring = lastFiveRing;
    // All rounds: the last five (the nine-hole round doubled).
    EXPECT_THAT(ring.allStrokes, UnorderedElementsAre(90, 73, 74, 75, 76));
    // The order is left open because the ring wraps: the sixth to eighth rounds take slots 0 to 2,
    // which leaves 74, 75, 76, 90, 73.
    EXPECT_THAT(ring.allStrokesForAverage, UnorderedElementsAre(90, 73, 74, 75, 76));
    EXPECT_THAT(ring.allPar, UnorderedElementsAre(72, 72, 72, 72, 72));
    // The position is the slot the next round would take: eight rounds stored, and 8 modulo 5 is
    // 3.
    EXPECT_EQ(ring.allPosition, 3);
    // The chosen course: six rounds, the first overwritten.
    EXPECT_THAT(ring.courseStrokes, UnorderedElementsAre(72, 73, 74, 75, 76));
    EXPECT_THAT(ring.courseStrokesForAverage, UnorderedElementsAre(72, 73, 74, 75, 76));
    // Six rounds on Links, and 6 modulo 5 is 1. The two rounds on Other do not move this position.
    EXPECT_EQ(ring.coursePosition, 1);
}

// Three runs in one process share the global result and ring, so each run has to clear what the
// one before it left.
TEST_F(LastFiveRingOfLog, NothingCarriesOverFromAnEarlierRun)
{
    WriteCourses({LINKS});
    // Five rounds fill every slot of both rings, so a slot that is not cleared shows in the next
    // run.
    WriteRounds({{G, "Links", Full(90)},
                 {G, "Links", Full(90)},
                 {G, "Links", Full(90)},
                 {G, "Links", Full(90)},
                 {G, "Links", Full(90)}});
    RunHandicap(G, "Links");
    // Makes sure the first run did leave something behind: the second-lowest round is 90, and 90 -
    // 70 = 20. Without that the checks below would prove nothing.
    ASSERT_EQ(Shown(F::qraHandicap), "20");

    // Two rounds use two slots. Three old 90s left in the others would give (80 + 84 + 270) / 5 =
    // 86.8 where 82.0 is expected.
    WriteRounds({{G, "Links", Full(80)}, {G, "Links", Full(84)}});
    RunHandicap(G, "Links");
    EXPECT_EQ(Shown(F::lastFiveAverageScore), "82.0");
    EXPECT_EQ(Shown(F::courseLastFiveAverageScore), "82.0");
    EXPECT_EQ(Shown(F::averageScore), "82.0");
    // Two rounds are too few for this figure, so the 20 of the first run has to go back to 0 and
    // not merely stay unset.
    EXPECT_EQ(Shown(F::qraHandicap), "0");
    EXPECT_EQ(Shown(F::roundsPlayed), "2");

    // An empty log is the hardest case for clearing, because no round comes in to overwrite an old
    // figure; the zeros below can only come from a reset.
    WriteRounds({});
    RunHandicap(G, "Links");
    EXPECT_TRUE(statisticsResult.notEnoughRounds);
    EXPECT_EQ(Shown(F::lastFiveAverageScore), "0.0");
    EXPECT_EQ(Shown(F::eighteenHoleRounds), "0");
}

} // namespace
