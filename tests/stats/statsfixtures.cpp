#include "tests/stats/statsfixtures.h"

#include <cstring>

#include "app/state/appstate.h"
#include "stats/lastfive.h"
#include "tests/support/tempdir.h"

namespace statstest
{

namespace
{

void Put(std::string &record, std::size_t offset, std::size_t width, const std::string &text)
{
    record.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

} // namespace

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

void WriteCourses(const std::vector<Course> &courses)
{
    std::string bytes;
    for (const Course &c : courses) {
        std::string record(88, '\0');
        Put(record, 0, 39, c.name);
        Put(record, 40, 2, c.rating);
        for (std::size_t h = 0; h < 18 && h < c.pars.size(); ++h)
            record[52 + 2 * h] = c.pars[h];
        bytes += record;
    }
    testsupport::WriteFile("COURSE.DAT", bytes);
}

void WriteRounds(const std::vector<Round> &rounds)
{
    std::string bytes;
    for (const Round &r : rounds) {
        std::string record(133, '\0');
        Put(record, 0, 34, r.golfer);
        Put(record, 35, 29, r.course);
        Put(record, 65, 8, "95/06/14");
        for (std::size_t h = 0; h < 18 && h < r.scores.size(); ++h)
            if (r.scores[h] != '.')
                record[75 + 3 * h] = r.scores[h];
        for (std::size_t h = 0; h < 18 && h < r.cells.size(); ++h)
            Put(record, 75 + 3 * h, 3, r.cells[h]);
        bytes += record;
    }
    testsupport::WriteFile("ROUNDS.DAT", bytes);
}

void RunHandicap(const std::string &golfer, const std::string &course)
{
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
