#include "stats/coursecache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "records/records.h"

[[gnu::always_inline]] inline std::uint64_t CourseCache::HashOf(const Key &key)
{
    // Multiplicative hashing: every bit of a word reaches the top bits of its
    // product, and the slot is taken from the top bits. Odd constants from the
    // golden ratio and its neighbours.
    return (key.word[0] * 0x9E3779B97F4A7C15ull) ^ (key.word[1] * 0xC2B2AE3D27D4EB4Full) ^
           (key.word[2] * 0x165667B19E3779F9ull) ^ (key.word[3] * 0x27D4EB2F165667C5ull);
}

[[gnu::always_inline]] inline bool CourseCache::SameKey(const Key &a, const Key &b)
{
    return ((a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) |
            (a.word[3] ^ b.word[3])) == 0;
}

CourseCache::CourseCache(const char *chosenCourse)
{
    if (chosenCourse != nullptr) {
        // The name cut as a round's field holds it: its key is the round's.
        RoundRecord scratch{};
        PutRoundCourse(scratch, chosenCourse);
        chosen_ = CourseKeyOf(scratch);
    }
}

const CourseFigures *CourseCache::Find(const RoundRecord &round)
{
    if (!read_)
        ReadCourses();
    // First the field's bytes as they stand, which are the key of a text
    // followed by NULs only, as the program writes every course field. A
    // key never holds a byte behind a NUL, so equal bytes are the same text.
    const Key raw = RawCourseKey(round);
    std::size_t free = 0;
    if (const CourseFigures *figures = Probe(raw, free))
        return figures;
    return FindByText(round, raw);
}

[[gnu::always_inline]] inline const CourseFigures *CourseCache::Probe(const Key &key, std::size_t &free) const
{
    for (std::size_t i = HashOf(key) >> shift_;; i = (i + 1) & mask_) {
        const Slot &slot = slots_[i];
        if (slot.figures < 0) {
            free = i;
            return nullptr;
        }
        if (SameKey(slot.key, key))
            return &figures_[static_cast<std::size_t>(slot.figures)];
    }
}

// A field with bytes behind its terminator, or a course not in COURSE.DAT.
[[gnu::noinline]] const CourseFigures *CourseCache::FindByText(const RoundRecord &round, const Key &raw)
{
    const Key key = CourseKeyOf(round);
    std::size_t free = 0;
    return SameKey(key, raw) ? nullptr : Probe(key, free);
}

void CourseCache::ReadCourses()
{
    read_ = true;
    std::vector<CourseRecord> records;
    ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *record) {
        records.emplace_back();
        std::memcpy(&records.back(), record, sizeof(CourseRecord));
    });
    // At most half the slots taken, so probes stay short.
    std::size_t size = 64;
    shift_ = 64 - 6;
    while (size < 2 * records.size()) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, Slot{{}, -1});
    mask_ = size - 1;
    figures_.reserve(records.size());

    for (const CourseRecord &course : records) {
        // The name cut to a round's course field, as the rounds of the course hold it.
        RoundRecord scratch{};
        std::memcpy(scratch.course, course.name,
                    std::min(strnlen(course.name, sizeof course.name), sizeof scratch.course - 1));
        const Key key = CourseKeyOf(scratch);
        std::size_t free = 0;
        if (Probe(key, free) != nullptr)
            continue; // the first record of a name counts

        CourseFigures figures;
        figures.rating = CourseRating(course);
        figures.parsOneDigit = true;
        figures.chosen = chosen_ && SameKey(key, *chosen_);
        for (int hole = 1; hole <= 18; ++hole) {
            const int par = CoursePar(course, hole);
            figures.par[hole - 1] = par;
            figures.parTotal += par;
            figures.parsOneDigit = figures.parsOneDigit && par >= 0 && par <= 9;
        }
        if (figures.parsOneDigit) {
            for (int load = 0; load < CELL_LOADS; ++load)
                for (int lane = 0; lane < CELL_LANES; ++lane) {
                    const int hole = HoleOfLane(load, lane);
                    figures.parLanes[load][lane] =
                        hole < 0 ? NOT_A_HOLE : static_cast<unsigned char>(figures.par[hole]);
                }
            for (const int par : figures.par)
                if (par >= 3 && par <= 5)
                    ++figures.parHoles[par - 3];
        }
        figures_.push_back(figures);
        slots_[free] = Slot{key, static_cast<std::int32_t>(figures_.size() - 1)};
    }
}
