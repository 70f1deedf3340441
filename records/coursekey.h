// A round's course text as a fixed-size key: the field's bytes up to its
// terminator, zeros after, in four words. A course text never holds a NUL,
// so equal keys are equal texts, whatever bytes follow the terminator in
// the record. The statistics scan and the reports look courses up by it,
// once a round, so it is made without a call: four whole words are read
// from the field on (its 30 bytes and two of the date, all within the
// record) and everything from the first NUL on is cleared, by one code for
// either byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "records/roundrecord.h"

struct CourseKey {
    std::uint64_t word[4];
    bool operator==(const CourseKey &) const = default;
};

namespace coursekey_detail
{
static_assert(offsetof(RoundRecord, course) + sizeof(CourseKey) <= sizeof(RoundRecord),
              "a key's worth of bytes from the course field stays within the record");
static_assert(sizeof(RoundRecord::course) == 3 * sizeof(std::uint64_t) + 6,
              "the field ends 6 bytes into word 3");
struct WordBytes {
    unsigned char byte[8];
};
// Keeps the field's 6 bytes of the last word and clears the date's 2, in
// either byte order.
constexpr std::uint64_t FIELD_END =
    std::bit_cast<std::uint64_t>(WordBytes{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}});
// A word whose first byte is the lowest, from a word as it lies in memory, and
// back (the same swap both ways; nothing to do on a little-endian machine).
constexpr std::uint64_t LittleEndian(std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return word;
    else
        return __builtin_bswap64(word);
}
} // namespace coursekey_detail

// The field's bytes as they stand, the date's cleared. This is the key
// itself when the text is followed by NULs only, as the program writes every
// course field; a lookup may try it first and make the exact key only when
// it finds nothing.
inline CourseKey RawCourseKey(const RoundRecord &round)
{
    CourseKey raw;
    std::memcpy(raw.word, reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, course),
                sizeof raw.word);
    raw.word[3] &= coursekey_detail::FIELD_END;
    return raw;
}

// Exactly the text up to its terminator (the whole field when it has none).
inline CourseKey CourseKeyOf(const RoundRecord &round)
{
    using coursekey_detail::LittleEndian;
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    const CourseKey raw = RawCourseKey(round);
    // Each word on its own, its first byte the lowest: the lowest flagged
    // byte of a word is its first NUL (a borrow can only flag bytes above a
    // zero byte, never below).
    std::uint64_t before[4], hasNul[4];
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t word = LittleEndian(raw.word[i]);
        const std::uint64_t zeros = (word - ONES) & ~word & HIGHS;
        before[i] = ((zeros & (0 - zeros)) >> 7) - 1; // the bytes before it; all when none
        hasNul[i] = zeros;
    }
    // A word after one that holds a NUL is cleared whole.
    const std::uint64_t live1 = 0 - static_cast<std::uint64_t>(hasNul[0] == 0);
    const std::uint64_t live2 = live1 & (0 - static_cast<std::uint64_t>(hasNul[1] == 0));
    const std::uint64_t live3 = live2 & (0 - static_cast<std::uint64_t>(hasNul[2] == 0));
    CourseKey key;
    key.word[0] = raw.word[0] & LittleEndian(before[0]);
    key.word[1] = raw.word[1] & LittleEndian(before[1] & live1);
    key.word[2] = raw.word[2] & LittleEndian(before[2] & live2);
    key.word[3] = raw.word[3] & LittleEndian(before[3] & live3);
    return key;
}
