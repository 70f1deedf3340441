// The courses of the statistics scan: for each round, the rating and pars
// of the first COURSE.DAT record whose name, cut to a round's course field,
// equals the round's course text (as CourseTable::FindForRound finds it).
// COURSE.DAT is read into the course index (records/courseindex.h) on the
// first look-up, and every course's figures are read from its record then;
// a round's course is then found by the text in its field, which costs a
// few nanoseconds a round. Whether a round was played on the chosen course
// is decided with the figures, once a course, so the scan never compares
// course names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/bytelanes.h"
#include "records/courseindex.h"
#include "records/coursekey.h"
#include "records/roundrecord.h"

// A par lane that is no hole's: far from every score, so no score lane ever
// equals it or one off it.
inline constexpr unsigned char NOT_A_HOLE = 0x80;

struct CourseFigures {
    int rating = 0;
    int parTotal = 0;
    int par[18] = {};
    bool parsOneDigit = false; // every par 0 to 9
    bool chosen = false;       // the chosen course (RoundCourseIs)
    // With parsOneDigit: each hole's par at its lane, NOT_A_HOLE elsewhere,
    // and the number of holes of par 3, 4 and 5.
    unsigned char parLanes[CELL_LOADS][LANES] = {};
    int parHoles[3] = {};
};

class CourseCache
{
  public:
    // A cache whose figures say whether a round was played on the course
    // named chosenCourse (null: none is).
    explicit CourseCache(const char *chosenCourse);
    // The figures of the round's course, or null when COURSE.DAT has none.
    // Valid as long as the cache.
    [[gnu::always_inline]] const CourseFigures *Find(const RoundRecord &round)
    {
        if (!index_)
            ReadCourses();
        const std::int32_t course = index_->FindForRound(round);
        return course >= 0 ? &figures_[static_cast<std::size_t>(course)] : nullptr;
    }

    // Whether COURSE.DAT, once looked at, was read whole. When it was not,
    // no round finds its course, and the statistics must not be shown.
    ReadStatus Status() const { return index_ ? index_->Status() : ReadStatus{}; }

  private:
    void ReadCourses();

    std::optional<CourseKey> chosen_;
    std::optional<CourseIndex> index_;   // COURSE.DAT, the first record of a name counting
    std::vector<CourseFigures> figures_; // by the index's courses
};
