#include "stats/coursecache.h"

#include <bit>
#include <cstddef>
#include <cstring>

CourseCache::CourseCache(const char *chosenCourse)
{
    if (chosenCourse != nullptr) {
        // The name cut as a round's field holds it: its key is the round's.
        RoundRecord scratch{};
        PutRoundCourse(scratch, chosenCourse);
        chosen_ = KeyOf(scratch);
    }
}

CourseCache::Key CourseCache::KeyOf(const RoundRecord &round)
{
    static_assert(sizeof round.course <= sizeof(Key), "a course text fits a key");
    Key key{};
    if constexpr (std::endian::native == std::endian::little) {
        // Four whole words from the field on, without a call: its 30 bytes and
        // two of the date after it, all within the record. The bytes from the
        // first NUL on (and the two date bytes) are cleared, so the key holds
        // exactly the text up to its terminator, whatever padding follows.
        static_assert(offsetof(RoundRecord, course) + sizeof(Key) <= sizeof(RoundRecord));
        constexpr std::uint64_t ONES = 0x0101010101010101ull;
        constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
        constexpr std::uint64_t FIELD_END = ~0ull >> 8 * (sizeof(Key) - sizeof round.course);
        std::memcpy(key.word, reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, course),
                    sizeof key.word);
        key.word[3] &= FIELD_END;
        std::uint64_t live = ~0ull; // all ones until a word held the terminator
        for (std::uint64_t &word : key.word) {
            const std::uint64_t w = word & live;
            // The lowest flagged byte is the first NUL: a borrow can only
            // flag bytes above a zero byte, never below it.
            const std::uint64_t zeros = (w - ONES) & ~w & HIGHS;
            const std::uint64_t before = ((zeros & (0 - zeros)) >> 7) - 1; // bytes before it; all when none
            word = w & before;
            live &= 0 - static_cast<std::uint64_t>(zeros == 0);
        }
    } else {
        const void *end = std::memchr(round.course, '\0', sizeof round.course);
        const std::size_t length = end != nullptr
                                       ? static_cast<std::size_t>(static_cast<const char *>(end) - round.course)
                                       : sizeof round.course;
        std::memcpy(key.word, round.course, length);
    }
    return key;
}

std::size_t CourseCache::HashOf(const Key &key)
{
    // Multiply-and-fold of the four words; odd constants from the golden ratio
    // and its neighbours spread the text's bytes over the high bits.
    std::uint64_t h = key.word[0] * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29)) + key.word[1] * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ (h >> 31)) + key.word[2] * 0x165667B19E3779F9ull;
    h = (h ^ (h >> 27)) + key.word[3] * 0x27D4EB2F165667C5ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

void CourseCache::Grow()
{
    std::vector<Slot> old(slots_.size() * 2, Slot{{}, -1});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot &slot : old) {
        if (slot.figures < 0)
            continue;
        std::size_t i = HashOf(slot.key) & mask;
        while (slots_[i].figures >= 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

const CourseFigures *CourseCache::Find(const RoundRecord &round)
{
    const Key key = KeyOf(round);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(key) & mask;
    for (; slots_[i].figures >= 0; i = (i + 1) & mask)
        if (slots_[i].key == key)
            return &figures_[static_cast<std::size_t>(slots_[i].figures)];

    if (!table_)
        table_.emplace(CourseTable::Match::First);
    const CourseRecord *course = table_->FindForRound(round);
    if (course == nullptr)
        return nullptr;
    CourseFigures figures;
    figures.rating = CourseRating(*course);
    figures.parsOneDigit = true;
    figures.chosen = chosen_ && key == *chosen_;
    for (int hole = 1; hole <= 18; ++hole) {
        const int par = CoursePar(*course, hole);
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
    slots_[i] = Slot{key, static_cast<std::int32_t>(figures_.size() - 1)};
    // Keep at most half the slots taken, so probes stay short.
    if (figures_.size() * 2 > slots_.size())
        Grow();
    return &figures_.back();
}
