// Plain versions of the program's fast code, for the tests that run both on
// the same files: each computes what the program computes from the rules as
// a reader would state them, in the plainest way (whole strings, maps,
// printf), with nothing shared with the fast code but the field readers
// (HoleValue, CoursePar, CourseRating, FieldText) and the name comparisons
// (RoundGolferIs, RoundCourseIs).
//
// The test logs come from the benchmarks' generator (fixed seeds), then
// roughened so that every slow path is met: odd cells, unknown courses,
// course names that appear twice in COURSE.DAT, long course names, bytes
// behind a field's terminator.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "records/coursekey.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "stats/statistics.h"

namespace reference
{

// ---- data ------------------------------------------------------------------

// GOLFER.DAT, COURSE.DAT and ROUNDS.DAT of the generator for `rounds` rounds
// of `golfers` golfers on `courses` courses with `seed`, written into the
// working directory, then roughened (from the same seed):
// - COURSE.DAT gets a second record (other pars and rating) for a few of
//   its names, a course of a name longer than a round's course field, and
//   a course of odd pars (two digits, empty, a sign, a letter);
// - about one round in six gets odd cells (0, two digits, a blank or a sign
//   before the digit, a letter, bytes behind the terminator), one in twenty
//   a course COURSE.DAT does not hold, one in twenty a course field with
//   bytes behind its terminator, and a few the long-named course or the
//   course of odd pars.
// The names a test may choose are returned: the generator's golfers 0 to
// 2, its golfer 0's home course, the long course name and the odd-par one.
struct Data {
    std::vector<std::string> golfers;
    std::vector<std::string> courses;
};
Data WriteRoughData(long rounds, int golfers, int courses, unsigned seed);

// The sizes and seed of one roughened log, as a test's parameter.
struct LogSize {
    unsigned seed;
    long rounds;
    int golfers;
    int courses;
};
std::ostream &operator<<(std::ostream &out, const LogSize &size);
inline Data WriteRoughData(const LogSize &size)
{
    return WriteRoughData(size.rounds, size.golfers, size.courses, size.seed);
}

// Every round of ROUNDS.DAT (a partial last record with a zero tail).
std::vector<RoundRecord> ReadAllRounds();

// ---- course key ------------------------------------------------------------

// The round's course text up to its terminator (the whole field when it has
// none), zeros after.
CourseKey PlainCourseKey(const RoundRecord &round);

// ---- statistics ------------------------------------------------------------

struct Statistics {
    StatisticsResult result;
    LastFiveRing ring;
};
// The statistics of golferName's rounds with courseName chosen, from the
// rules, on the files of the working directory. The four last-five figures
// are left empty.
Statistics PlainStatistics(const char *golferName, const char *courseName);

// ---- rounds lists ----------------------------------------------------------

// The round lines of `rounds` in the order of the rounds lists: rounds with
// a date of the form yy/mm/dd (digits) first, newest first, the year read
// 69-99 as 1969-1999 and 00-68 as 2000-2068; rounds of one date by their
// lines, greatest first; then every other date, by the lines, greatest
// first.
std::vector<std::string> PlainRoundsOrder(const std::vector<RoundRecord> &rounds);

// ---- report ----------------------------------------------------------------

// The par line block of a course (null: pars of 0) and the score line block
// of a round, 79 bytes each, as snprintf writes them.
std::string PlainParLine(const CourseRecord *course);
std::string PlainScoreLine(const RoundRecord &round);
// The whole of PRINT.DAT for `kind` and `choice`, from the working
// directory's files.
std::string PlainReport(ReportKind kind, const ReportChoice &choice);

} // namespace reference
