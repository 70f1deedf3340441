#include "stats/coursecache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "registers/records.h"

namespace
{

// A key is read as four whole words from the course field on: its 30 bytes
// and two of the date after it, all within the record. This clears the two
// date bytes of the last word, in either byte order.
static_assert(offsetof(RoundRecord, course) + 4 * sizeof(std::uint64_t) <= sizeof(RoundRecord));
static_assert(sizeof(RoundRecord::course) == 3 * sizeof(std::uint64_t) + 6);
struct LastWordBytes {
    unsigned char byte[8];
};
constexpr std::uint64_t FIELD_END =
    std::bit_cast<std::uint64_t>(LastWordBytes{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}});

} // namespace

CourseCache::Key CourseCache::KeyOf(const RoundRecord &round)
{
    static_assert(sizeof round.course <= sizeof(Key), "a course text fits a key");
    Key key{};
    if constexpr (std::endian::native == std::endian::little) {
        // Four whole words from the field on, without a call. The bytes from
        // the first NUL on (and the two date bytes) are cleared, so the key
        // holds exactly the text up to its terminator, whatever padding
        // follows.
        constexpr std::uint64_t ONES = 0x0101010101010101ull;
        constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
        std::uint64_t raw[4];
        std::memcpy(raw, reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, course),
                    sizeof raw);
        raw[3] &= FIELD_END;
        // Each word on its own: the lowest flagged byte of a word is its first
        // NUL (a borrow can only flag bytes above a zero byte, never below).
        std::uint64_t before[4], hasNul[4];
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t zeros = (raw[i] - ONES) & ~raw[i] & HIGHS;
            before[i] = ((zeros & (0 - zeros)) >> 7) - 1; // the bytes before it; all when none
            hasNul[i] = zeros;
        }
        // A word after one that holds a NUL is cleared whole.
        const std::uint64_t live1 = 0 - static_cast<std::uint64_t>(hasNul[0] == 0);
        const std::uint64_t live2 = live1 & (0 - static_cast<std::uint64_t>(hasNul[1] == 0));
        const std::uint64_t live3 = live2 & (0 - static_cast<std::uint64_t>(hasNul[2] == 0));
        key.word[0] = raw[0] & before[0];
        key.word[1] = raw[1] & before[1] & live1;
        key.word[2] = raw[2] & before[2] & live2;
        key.word[3] = raw[3] & before[3] & live3;
    } else {
        const void *end = std::memchr(round.course, '\0', sizeof round.course);
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - round.course)
                           : sizeof round.course;
        std::memcpy(key.word, round.course, length);
    }
    return key;
}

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
        chosen_ = KeyOf(scratch);
    }
}

const CourseFigures *CourseCache::Find(const RoundRecord &round)
{
    if (!read_)
        ReadCourses();
    // First the field's bytes as they stand, which are the key of a text
    // followed by NULs only, as the program writes every course field. A
    // key never holds a byte behind a NUL, so equal bytes are the same text.
    Key raw;
    std::memcpy(raw.word, reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, course),
                sizeof raw.word);
    raw.word[3] &= FIELD_END;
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
    const Key key = KeyOf(round);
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
        const Key key = KeyOf(scratch);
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
