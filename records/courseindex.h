// COURSE.DAT indexed by the course text a round holds: the one course
// lookup of the scans that meet a course once a round (the statistics and
// the reports).
//
// Each course record's name, cut to the 29 characters of a round's course
// field, is its key (records/coursekey.h); records of the same cut name are
// one course, and the reader says which of them counts: the first in the
// file (the statistics) or the last (the reports). The keys sit in a flat
// table of open addressing, at most half full, whose slot is the top bits of
// one multiplicative hash, so a round's course costs a hash of four words
// and a probe or two instead of a string and a map walk. Memory follows
// COURSE.DAT, never ROUNDS.DAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/coursekey.h"
#include "records/records.h"
#include "records/roundrecord.h"

class CourseIndex
{
  public:
    // Which record of a name counts.
    enum class Match { First, Last };
    // Reads COURSE.DAT (a missing file has no courses).
    explicit CourseIndex(Match match);
    // Whether COURSE.DAT was read whole; when it was not, the index holds
    // no course, and whoever looks courses up must stop and say so.
    ReadStatus Status() const { return status_; }

    // The courses, one for each cut name, in the order of their first record.
    std::size_t Size() const { return records_.size(); }
    const CourseRecord &Record(std::size_t course) const { return records_[course]; }

    // The course (0 to Size() - 1) of exactly this key, or -1.
    [[gnu::always_inline]] std::int32_t Find(const CourseKey &key) const
    {
        for (std::size_t i = HashOf(key) >> shift_;; i = (i + 1) & mask_) {
            const Slot &slot = slots_[i];
            if (slot.course < 0 || SameKey(slot.key, key))
                return slot.course;
        }
    }

    // The course a round was played on: the one whose key is the text of the
    // round's course field, or -1.
    [[gnu::always_inline]] std::int32_t FindForRound(const RoundRecord &round) const
    {
        // First the field's bytes as they stand, which are the key of a text
        // followed by NULs only, as the program writes every course field. A
        // key never holds a byte behind a NUL, so equal bytes are the same
        // text.
        const CourseKey raw = RawCourseKey(round);
        const std::int32_t course = Find(raw);
        return course >= 0 ? course : FindByText(round, raw);
    }

    // The key of a course name (up to its terminator, at most `width` bytes)
    // cut as a round's course field holds it.
    static CourseKey KeyOfName(const char *name, std::size_t width);

  private:
    struct Slot {
        CourseKey key;
        std::int32_t course; // index into records_; -1: free
    };
    // A key's slot is the top bits of its hash: every bit of a word reaches
    // them.
    static std::uint64_t HashOf(const CourseKey &key)
    {
        // Odd constants from the golden ratio and its neighbours.
        return (key.word[0] * 0x9E3779B97F4A7C15ull) ^ (key.word[1] * 0xC2B2AE3D27D4EB4Full) ^
               (key.word[2] * 0x165667B19E3779F9ull) ^ (key.word[3] * 0x27D4EB2F165667C5ull);
    }
    // Equal keys, without a branch per word.
    static bool SameKey(const CourseKey &a, const CourseKey &b)
    {
        return ((a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) |
                (a.word[3] ^ b.word[3])) == 0;
    }
    // A field with bytes behind its terminator, or a course not in COURSE.DAT.
    [[gnu::noinline]] std::int32_t FindByText(const RoundRecord &round, const CourseKey &raw) const;

    ReadStatus status_;
    std::vector<CourseRecord> records_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64; // a hash's top 64 - shift_ bits pick the slot
};
