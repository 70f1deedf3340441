// The statistics of a chosen golfer over arbitrary ROUNDS.DAT and
// COURSE.DAT: the counts, the average score and the QRA handicap agree with
// a plain reading of the rules over the same files (through the record
// readers and CourseTable, not the statistics' own course cache and fast
// paths), and every figure is finite, within its range and shown as its
// value.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/harness.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "stats/lastfive.h"
#include "stats/statistics.h"

namespace fuzzing
{

namespace
{

struct Reference {
    long rounds = 0;
    long eighteenHoleRounds = 0;
    double scoreSum = 0.0;
    long qraRounds = 0;
    int lowest = 999, secondLowest = 999;
};

// The rules read plainly: a round counts when it is the chosen golfer's and
// the first course record of its course name exists; holes without a score
// leave the par total; a round missing hole 1 or 10 is doubled.
Reference Recount()
{
    Reference ref;
    CourseTable courses(CourseTable::Match::First);
    ReadRounds([&](const RoundRecord &round) {
        if (!RoundGolferIs(round, appState.chosenGolfer))
            return;
        const CourseRecord *course = courses.FindForRound(round);
        if (!course)
            return;
        ++ref.rounds;
        int score = 0;
        bool nine = false;
        for (int hole = 1; hole <= 18; ++hole) {
            int s = HoleValue(round, hole);
            if (s == 0)
                nine = nine || hole == 1 || hole == 10;
            score += s;
        }
        if (nine) {
            score *= 2;
        } else {
            ++ref.eighteenHoleRounds;
            if (CourseRating(*course) >= 68) {
                ++ref.qraRounds;
                if (score < ref.lowest) {
                    ref.secondLowest = ref.lowest;
                    ref.lowest = score;
                } else if (score < ref.secondLowest) {
                    ref.secondLowest = score;
                }
            }
        }
        ref.scoreSum += score;
    });
    return ref;
}

// A figure is finite, its text ends within the field and reads back as
// its value to the shown decimal.
bool Shown(const StatisticValue &figure)
{
    if (!std::isfinite(figure.value) || strnlen(figure.text, sizeof figure.text) == sizeof figure.text)
        return false;
    double shown = std::strtod(figure.text, nullptr);
    return std::fabs(shown - figure.value) <= 0.05 + std::fabs(figure.value) * 1e-6;
}

} // namespace

const char *FuzzStatistics(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> parts = Split(data, size, 4);
    SetChosenGolfer(Text(parts[0]).c_str());
    SetChosenCourse(Text(parts[1]).c_str());
    Lay(ROUNDS_FILE, parts[2]);
    Lay(COURSE_FILE, parts[3]);

    ComputeStatistics();
    ComputeLastFiveHandicap();
    ComputeLastFiveAverage();
    ComputeCourseLastFiveAverage();
    ComputeCourseLastFiveHandicap();
    const StatisticsResult &r = statisticsResult;

    const Reference ref = Recount();
    if (r.roundsPlayed != ref.rounds)
        return "Rounds Played is not the number of the golfer's rounds on known courses";
    if (r.eighteenHoleRounds != ref.eighteenHoleRounds)
        return "18 Hole Rounds is not the number of counted rounds with holes 1 and 10 scored";
    if (r.notEnoughRounds != (ref.rounds == 0))
        return "notEnoughRounds does not say whether a round was counted";
    StatisticValue average;
    SetStatisticValue(average, ref.scoreSum / (ref.rounds ? static_cast<double>(ref.rounds) : 1.0), 3);
    if (std::strcmp(average.text, r.averageScore.text) != 0)
        return "Average Score differs from the rounds' scores over their number";
    if (r.qraHandicap != (ref.qraRounds >= 3 ? ref.secondLowest - 70 : 0))
        return "the QRA handicap is not the second-lowest QRA score less 70";

    const StatisticValue *figures[] = {
        &r.averageScore,       &r.lastFiveAverageScore, &r.courseAverageScore, &r.courseLastFiveAverageScore,
        &r.allRoundsHandicap,  &r.lastFiveHandicap,     &r.courseHandicap,     &r.courseLastFiveHandicap,
        &r.birdiePercentage,   &r.parPercentage,        &r.bogeyPercentage,    &r.averageStrokesPerHole,
        &r.averageStrokesPar3, &r.averageStrokesPar4,   &r.averageStrokesPar5,
    };
    for (const StatisticValue *figure : figures)
        if (!Shown(*figure))
            return "a figure is not finite or not shown as its value";
    const float birdies = r.birdiePercentage.value, pars = r.parPercentage.value,
                bogeys = r.bogeyPercentage.value;
    if (birdies < 0 || pars < 0 || bogeys < 0 || birdies + pars + bogeys > 100.01f)
        return "the birdie, par and bogey percentages are not shares of the scored holes";
    if (r.allRoundsHandicap.value < 0)
        return "the all-rounds handicap, which counts strokes above par only, is negative";
    const LastFiveRing &ring = lastFiveRing;
    if (ring.allPosition < 0 || ring.allPosition > 4 || ring.coursePosition < 0 || ring.coursePosition > 4)
        return "a ring position is outside its five slots";
    return nullptr;
}

} // namespace fuzzing
