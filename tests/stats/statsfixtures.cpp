/*
 * Writes course and round files from short descriptions, runs the handicap computations on them
 * and hands back the resulting figures as text. The steps depend on each other: the files come
 * first, then RunHandicap, and only then does Shown have figures to read. They meet in the global
 * statisticsResult, which Shown reads afresh at each call, so a later run replaces what an earlier
 * one left.
 */
#include "tests/stats/statsfixtures.h"

#include <cstring>

#include "state/appstate.h"
#include "stats/lastfive.h"
#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"

namespace statstest
{

// The remainder goes to the first holes, one stroke each: 85 over 18 holes is 4 each with 13 left
// over, so 13 fives and then 5 fours. Each score must stay a single digit, so total may be at most
// 9 times the number of holes, and first and last must lie within 1 to 18.
std::string ScoresAddingUpTo(int total, int first, int last)
{
    std::string scores(18, '.');
    const int holes = last - first + 1;
    for (int hole = first; hole <= last; ++hole) {
        const int k = hole - first;
        const int score = total / holes + (k < total % holes ? 1 : 0);
        scores[hole - 1] = static_cast<char>('0' + score);
    }
    return scores;
}

// Names and the rating are cut one byte short of their fields, as the
// program writes them.
void WriteCourses(const std::vector<Course> &courses)
{
    std::string bytes;
    for (const Course &c : courses)
        bytes +=
            recordbytes::CourseBytes({c.name.substr(0, 39), c.rating.substr(0, 2), "", "", c.pars, {}, '\0'});
    testsupport::WriteFile("COURSE.DAT", bytes);
}

void WriteRounds(const std::vector<Round> &rounds)
{
    std::string bytes;
    for (const Round &r : rounds)
        bytes += recordbytes::RoundBytes(
            {r.golfer.substr(0, 34), r.course.substr(0, 29), "95/06/14", r.scores, r.cells, {}, '.'});
    testsupport::WriteFile("ROUNDS.DAT", bytes);
}

void RunHandicap(const std::string &golfer, const std::string &course)
{
    // The computations take no arguments, so the golfer and the course must be chosen before the
    // first of them runs.
    SetChosenGolfer(golfer.c_str());
    SetChosenCourse(course.c_str());
    ComputeStatistics();
    ComputeLastFiveHandicap();
    ComputeLastFiveAverage();
    ComputeCourseLastFiveAverage();
    ComputeCourseLastFiveHandicap();
}

std::string Shown(Field field)
{
    const StatisticsResult &r = statisticsResult;
    // There is no default case, so a compiler that checks switches over enums can point out a
    // field added without a line here.
    switch (field) {
    case Field::averageScore:
        return r.averageScore.text;
    case Field::lastFiveAverageScore:
        return r.lastFiveAverageScore.text;
    case Field::courseAverageScore:
        return r.courseAverageScore.text;
    case Field::courseLastFiveAverageScore:
        return r.courseLastFiveAverageScore.text;
    case Field::allRoundsHandicap:
        return r.allRoundsHandicap.text;
    case Field::lastFiveHandicap:
        return r.lastFiveHandicap.text;
    case Field::courseHandicap:
        return r.courseHandicap.text;
    case Field::courseLastFiveHandicap:
        return r.courseLastFiveHandicap.text;
    case Field::qraHandicap:
        return std::to_string(r.qraHandicap);
    case Field::birdiePercentage:
        return r.birdiePercentage.text;
    case Field::parPercentage:
        return r.parPercentage.text;
    case Field::bogeyPercentage:
        return r.bogeyPercentage.text;
    case Field::averageStrokesPerHole:
        return r.averageStrokesPerHole.text;
    case Field::averageStrokesPar3:
        return r.averageStrokesPar3.text;
    case Field::averageStrokesPar4:
        return r.averageStrokesPar4.text;
    case Field::averageStrokesPar5:
        return r.averageStrokesPar5.text;
    case Field::roundsPlayed:
        return std::to_string(r.roundsPlayed);
    case Field::eighteenHoleRounds:
        return std::to_string(r.eighteenHoleRounds);
    }
    return "?";
}

const char *FieldName(Field field)
{
    // Indexed by the enum's value, so the names must keep the order of Field: qraHandicap has the
    // value 8 and is the ninth name. A new field needs its name at the same place.
    static const char *const names[] = {
        "averageScore",          "lastFiveAverageScore", "courseAverageScore", "courseLastFiveAverageScore",
        "allRoundsHandicap",     "lastFiveHandicap",     "courseHandicap",     "courseLastFiveHandicap",
        "qraHandicap",           "birdiePercentage",     "parPercentage",      "bogeyPercentage",
        "averageStrokesPerHole", "averageStrokesPar3",   "averageStrokesPar4", "averageStrokesPar5",
        "roundsPlayed",          "eighteenHoleRounds",
    };
    return names[static_cast<int>(field)];
}

} // namespace statstest
