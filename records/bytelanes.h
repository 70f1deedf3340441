// Byte-lane arithmetic: sixteen bytes worked on at once as the lanes of one
// vector, for the scans that read every hole cell of a long log (the
// statistics and the report's score lines). The compiler turns each
// operation on a vector into one or two instructions on every target with
// vectors of bytes, and into plain loops elsewhere; the helpers name what
// the lanes are used for.
//
// The round's 18 hole cells (54 bytes) are read as CELL_LOADS loads of 16
// bytes at CELL_LOAD_START from the first cell; the last load overlaps the
// third so that no load reaches past the record. Each load comes with masks
// of its lanes: the cells' first bytes (digits), their second bytes
// (terminators), and each hole's lane: the lane of the hole's first byte in
// the first load that holds it, so that a sum over hole lanes counts every
// hole once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "records/roundrecord.h"

inline constexpr int LANES = 16;
using ByteLanes = unsigned char __attribute__((vector_size(LANES)));

// ---- lanes -----------------------------------------------------------------

// 16 bytes from any address, and back.
inline ByteLanes LoadLanes(const void *bytes)
{
    ByteLanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}
inline void StoreLanes(void *at, ByteLanes lanes)
{
    std::memcpy(at, &lanes, sizeof lanes);
}

// The byte in every lane.
inline ByteLanes EachLane(unsigned char byte)
{
    return ByteLanes{} + byte;
}

// All ones in the lanes where the comparison holds, zero elsewhere.
inline ByteLanes LanesEqual(ByteLanes a, ByteLanes b)
{
    return (ByteLanes)(a == b);
}
inline ByteLanes LanesAtMost(ByteLanes a, ByteLanes b)
{
    return (ByteLanes)(a <= b);
}

// The lanes of `mask` (all ones or zero each) taking `yes` or `no`.
inline ByteLanes Choose(ByteLanes mask, ByteLanes yes, ByteLanes no)
{
    return (yes & mask) | (no & ~mask);
}

// True when a lane is not zero.
inline bool AnyLane(ByteLanes lanes)
{
    std::uint64_t half[2];
    std::memcpy(half, &lanes, sizeof half);
    return (half[0] | half[1]) != 0;
}

// The sum of the lanes when every lane is at most 127 and the sum below 256.
inline unsigned LaneSum(ByteLanes lanes)
{
    std::uint64_t half[2];
    std::memcpy(half, &lanes, sizeof half);
    // Bytes of at most 127 each add without carrying into their neighbours;
    // the multiplication gathers the eight sums in the top byte.
    return static_cast<unsigned>(((half[0] + half[1]) * 0x0101010101010101ull) >> 56);
}

// The sum of the lanes, whatever they hold.
inline std::int64_t WideLaneSum(ByteLanes lanes)
{
    std::uint64_t half[2];
    std::memcpy(half, &lanes, sizeof half);
    // Four 16-bit sums of four bytes each, then gathered in the top 16 bits
    // by the multiplication: 16 lanes of 255 at most stay below 65536.
    constexpr std::uint64_t EVEN = 0x00FF00FF00FF00FFull;
    const std::uint64_t x =
        (half[0] & EVEN) + ((half[0] >> 8) & EVEN) + (half[1] & EVEN) + ((half[1] >> 8) & EVEN);
    return static_cast<std::int64_t>((x * 0x0001000100010001ull) >> 48);
}

// ---- a round's hole cells as lanes -----------------------------------------

inline constexpr int CELL_LOADS = 4;
inline constexpr int CELL_LOAD_START[CELL_LOADS] = {0, 16, 32, 38};
inline constexpr int CELL_BYTES = static_cast<int>(sizeof(RoundRecord::score[0]));
static_assert(CELL_LOAD_START[CELL_LOADS - 1] + LANES == sizeof(RoundRecord::score),
              "the last load ends with the last cell");

// The first cell byte of a round.
inline const unsigned char *CellBytes(const RoundRecord &round)
{
    return reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, score);
}

// The hole (0 to 17) whose lane this is, or -1.
constexpr int HoleOfLane(int load, int lane)
{
    const int byte = CELL_LOAD_START[load] + lane;
    if (load > 0 && byte < CELL_LOAD_START[load - 1] + LANES)
        return -1;
    return byte % CELL_BYTES == 0 ? byte / CELL_BYTES : -1;
}

struct CellLaneMasks {
    unsigned char hole[CELL_LOADS][LANES];
    unsigned char digit[CELL_LOADS][LANES];
    unsigned char terminator[CELL_LOADS][LANES];
};

// Every hole has one lane, and no lane is a hole's in more than two loads:
// sums over the hole lanes of one round stay far from a byte's limit.
inline constexpr CellLaneMasks CELL_MASKS = [] {
    CellLaneMasks masks{};
    int holes = 0;
    int perLane[LANES] = {};
    for (int load = 0; load < CELL_LOADS; ++load)
        for (int lane = 0; lane < LANES; ++lane) {
            const int byte = CELL_LOAD_START[load] + lane;
            masks.digit[load][lane] = byte % CELL_BYTES == 0 ? 0xFF : 0;
            masks.terminator[load][lane] = byte % CELL_BYTES == 1 ? 0xFF : 0;
            if (HoleOfLane(load, lane) >= 0) {
                masks.hole[load][lane] = 0xFF;
                ++holes;
                if (++perLane[lane] > 2)
                    throw "a lane holds more than two holes";
            }
        }
    return holes == 18 ? masks : throw "every hole needs one lane";
}();

inline ByteLanes HoleLanes(int load)
{
    return LoadLanes(CELL_MASKS.hole[load]);
}
inline ByteLanes DigitLanes(int load)
{
    return LoadLanes(CELL_MASKS.digit[load]);
}
inline ByteLanes TerminatorLanes(int load)
{
    return LoadLanes(CELL_MASKS.terminator[load]);
}
