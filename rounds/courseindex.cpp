/*
 * Indexes the course file's records by the key a round's course field would give, in an
 * open-addressed hash table whose slots hold positions in records_.
 */
#include "rounds/courseindex.h"

#include <algorithm>
#include <cstring>

// Goes through a zeroed round record, cutting the name to the course field less its terminator, so
// an overlong course name gets the same key as rounds holding its cut form.
CourseKey CourseIndex::KeyOfName(const char *name, std::size_t width)
{
    RoundRecord scratch{};
    std::memcpy(scratch.course, name, std::min(strnlen(name, width), sizeof scratch.course - 1));
    return CourseKeyOf(scratch);
}

CourseIndex::CourseIndex(Match match)
{
    std::vector<CourseRecord> all;
    ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *record) {
        all.emplace_back();
        std::memcpy(&all.back(), record, sizeof(CourseRecord));
    });
    // At most half the slots taken, so probes stay short.
    std::size_t size = 64;
    // Kept in step with size: 100 courses give 256 slots and a shift of 56, leaving 8 index bits.
    shift_ = 64 - 6;
    while (size < 2 * all.size()) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, Slot{{}, -1});
    mask_ = size - 1;
    records_.reserve(all.size());

    for (const CourseRecord &course : all) {
        const CourseKey key = KeyOfName(course.name, sizeof course.name);
        std::size_t i = HashOf(key) >> shift_;
        // Ends because empty slots always remain.
        while (slots_[i].course >= 0 && !SameKey(slots_[i].key, key))
            i = (i + 1) & mask_;
        if (slots_[i].course < 0) {
            records_.push_back(course);
            slots_[i] = Slot{key, static_cast<std::int32_t>(records_.size() - 1)};
        } else if (match == Match::Last) {
            // Overwrites in place, so the course keeps its first position.
            records_[static_cast<std::size_t>(slots_[i].course)] = course;
        }
    }
}

std::int32_t CourseIndex::FindByText(const RoundRecord &round, const CourseKey &raw) const
{
    const CourseKey key = CourseKeyOf(round);
    // An unchanged key gets -1 without another search.
    return SameKey(key, raw) ? -1 : Find(key);
}
