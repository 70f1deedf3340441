// The courses of the statistics scan: for each round, the rating and pars
// of the first COURSE.DAT record whose name, cut to a round's course field,
// equals the round's course text (CourseTable::FindForRound). COURSE.DAT is
// read on the first look-up; each course's figures are read from its record
// once and then found again by a flat hash of the round's course text, which
// costs a few nanoseconds a round instead of a string and a map walk. Whether
// a round was played on the chosen course is decided with the figures, once a
// course, so the scan never compares course names.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "registers/records.h"
#include "rounds/roundrecord.h"

struct CourseFigures {
    int rating = 0;
    int parTotal = 0;
    int par[18] = {};
    bool parsOneDigit = false; // every par 0 to 9
    bool chosen = false;       // the chosen course (RoundCourseIs)
};

class CourseCache
{
  public:
    // A cache whose figures say whether a round was played on the course
    // named chosenCourse (null: none is).
    explicit CourseCache(const char *chosenCourse);
    // The figures of the round's course, or null when COURSE.DAT has none.
    // Valid until the next Find.
    const CourseFigures *Find(const RoundRecord &round);

  private:
    // A round's course text, NUL-padded to 32 bytes: texts never hold a NUL,
    // so equal keys are equal texts.
    struct Key {
        std::uint64_t word[4];
        bool operator==(const Key &) const = default;
    };
    struct Slot {
        Key key;
        std::int32_t figures; // index into figures_; -1: free
    };
    static Key KeyOf(const RoundRecord &round);
    static std::size_t HashOf(const Key &key);
    void Grow();

    std::optional<Key> chosen_;
    std::optional<CourseTable> table_;
    // Only courses found are kept: at most one slot per course record, however
    // long the log, so memory follows COURSE.DAT, never ROUNDS.DAT.
    std::vector<Slot> slots_ = std::vector<Slot>(64, Slot{{}, -1});
    std::vector<CourseFigures> figures_;
};
