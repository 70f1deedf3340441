// Building the course index: COURSE.DAT is read whole (a missing file has
// no courses, and one that cannot be read whole none either, with the
// failure kept), the table of slots is sized to stay at most half full, and
// the records are then folded in file order so that each cut name keeps one
// record, its first or its last as the reader asked, packed at the front in
// the order of the names' first appearance.
#include "records/courseindex.h"

#include <algorithm>
#include <cstring>

CourseKey CourseIndex::KeyOfName(const char *name, std::size_t width)
{
    RoundRecord scratch{};
    std::memcpy(scratch.course, name, std::min(strnlen(name, width), sizeof scratch.course - 1));
    return CourseKeyOf(scratch);
}

CourseIndex::CourseIndex(Match match)
{
    status_ = ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *record) {
        records_.emplace_back();
        std::memcpy(&records_.back(), record, sizeof(CourseRecord));
    });
    if (status_.Failed())
        records_.clear(); // part of a file is no file
    // At most half the slots taken, so probes stay short.
    std::size_t size = 64;
    shift_ = 64 - 6;
    while (size < 2 * records_.size()) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, Slot{{}, -1});
    mask_ = size - 1;

    // Each name's first record moves down to the next course's place; a later
    // record of the name replaces it (Last) or is dropped (First).
    std::size_t courses = 0;
    for (std::size_t r = 0; r < records_.size(); ++r) {
        const CourseKey key = KeyOfName(records_[r].name, sizeof records_[r].name);
        std::size_t i = HashOf(key) >> shift_;
        while (slots_[i].course >= 0 && !SameKey(slots_[i].key, key))
            i = (i + 1) & mask_;
        if (slots_[i].course < 0) {
            records_[courses] = records_[r];
            slots_[i] = Slot{key, static_cast<std::int32_t>(courses++)};
        } else if (match == Match::Last) {
            records_[static_cast<std::size_t>(slots_[i].course)] = records_[r];
        }
    }
    records_.resize(courses);
}

std::int32_t CourseIndex::FindByText(const RoundRecord &round, const CourseKey &raw) const
{
    const CourseKey key = CourseKeyOf(round);
    return SameKey(key, raw) ? -1 : Find(key);
}
