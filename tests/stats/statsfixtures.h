// Fixtures of the statistics tests: COURSE.DAT and ROUNDS.DAT written as
// bytes by the test, and the Handicap command's computations run in the
// order the main window runs them.
#pragma once

#include <string>
#include <vector>

#include "stats/statistics.h"

namespace statstest
{

// One course record. pars: 18 characters, one per hole.
struct Course {
    std::string name;
    std::string rating;
    std::string pars;
};

// One round record. scores: 18 characters, one per hole; '.' leaves the
// hole's cell empty. cells, when given, are the 18 cells' texts instead.
// Names are stored as given, bytes behind a NUL included (already cut by
// the caller where a test needs that).
struct Round {
    std::string golfer;
    std::string course;
    std::string scores;
    std::vector<std::string> cells = {};
};

// 18 single-digit scores adding up to total over holes first..last (the
// others left empty), spread as evenly as they go.
std::string ScoresAddingUpTo(int total, int first = 1, int last = 18);

void WriteCourses(const std::vector<Course> &courses);
void WriteRounds(const std::vector<Round> &rounds);

// Chooses the golfer and the course, then runs ComputeStatistics and the
// four last-five operations as the Handicap command does.
void RunHandicap(const std::string &golfer, const std::string &course);

// The figures as the dialog shows them, by field.
enum class Field {
    averageScore,
    lastFiveAverageScore,
    courseAverageScore,
    courseLastFiveAverageScore,
    allRoundsHandicap,
    lastFiveHandicap,
    courseHandicap,
    courseLastFiveHandicap,
    qraHandicap,
    birdiePercentage,
    parPercentage,
    bogeyPercentage,
    averageStrokesPerHole,
    averageStrokesPar3,
    averageStrokesPar4,
    averageStrokesPar5,
    roundsPlayed,
    eighteenHoleRounds,
};
std::string Shown(Field field);
const char *FieldName(Field field);

struct Expectation {
    Field field;
    std::string text;
};

// A par-72 course (4 4 3 5 4 4 3 4 5 on each nine).
inline const std::string PARS_72 = "443544345443544345";
// Every hole par 4.
inline const std::string ALL_FOURS = "444444444444444444";

} // namespace statstest
