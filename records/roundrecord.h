// The round log ROUNDS.DAT: fixed 133-byte records, appended at the end,
// read from the start; the value of a hole, the total of a round and the
// round line by which a round is shown and matched.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/system/dos.h"
#include "records/records.h"

struct RoundRecord {
    char golfer[35];   // NUL-terminated, at most 34 characters
    char course[30];   // NUL-terminated, at most 29 characters
    char date[10];     // NUL-terminated, at most 8 characters as typed
    char score[18][3]; // hole h at score[h-1]; empty text: no score
    char reserved[4];  // always zero
};
static_assert(sizeof(RoundRecord) == 133, "a round record is 133 bytes on disk");

inline constexpr char ROUNDS_FILE[] = "ROUNDS.DAT";

// Names longer than a round's fields are cut the same way by every writer
// and every comparison: a golfer name to 34 characters, a course name to 29.
// Copies the cut name into the field (NUL-filled).
void PutRoundGolfer(RoundRecord &round, const char *golferName);
void PutRoundCourse(RoundRecord &round, const char *courseName);
// True when the round's field equals the name cut to the field.
bool RoundGolferIs(const RoundRecord &round, const char *golferName);
bool RoundCourseIs(const RoundRecord &round, const char *courseName);

// The leading decimal integer of a cell (blanks, an optional sign, digits);
// 0 when there are no digits. 1 <= hole <= 18.
int HoleValue(const RoundRecord &round, int hole);
// The sum of the 18 hole values, 16-bit unsigned.
unsigned short RoundTotal(const RoundRecord &round);
// The round line:
// "%5s - %2d%3d...%3d = %3d - %-20s - %-20s" of date, holes, total, golfer,
// course. Never cut.
std::string FormatRoundLine(const RoundRecord &round);
// The longest round line: a date of 10 characters, 18 holes of 3, a total
// of 5, a golfer of 35 and a course of 30 characters, and the separators.
inline constexpr std::size_t ROUND_LINE_MAX = 10 + 3 + 18 * 3 + 3 + 5 + 3 + 35 + 3 + 30;
// The round line written at `out`, which has room for ROUND_LINE_MAX bytes;
// returns its length (no NUL is added).
std::size_t FormatRoundLineInto(const RoundRecord &round, char *out);

// Hands every record of ROUNDS.DAT, in file order, to step. A partial last
// record comes with its missing bytes zero. A missing file has no rounds.
// Returns whether the log was read whole (ReadStatus, records/records.h):
// when it was not, the rounds handed over are not all of the log.
ReadStatus ReadRounds(const std::function<void(const RoundRecord &)> &step);

// ReadRounds for scans of a whole log: `step` is called inline, with no
// call through a function object per round.
template <typename Step> ReadStatus ForEachRound(Step &&step);

// Appends the record at the end of ROUNDS.DAT, creating the file. Returns
// NO_ERROR when the whole record was written; otherwise the file keeps its
// previous length and the result says why.
APIRET AppendRound(const RoundRecord &round);

template <typename Step> ReadStatus ForEachRound(Step &&step)
{
    // A round record is 133 bytes of text: any byte address holds one.
    static_assert(alignof(RoundRecord) == 1);
    RecordBlocks blocks(ROUNDS_FILE, sizeof(RoundRecord));
    std::size_t count = 0;
    while (const unsigned char *records = blocks.Next(count)) {
        const auto *rounds = reinterpret_cast<const RoundRecord *>(records);
        for (std::size_t i = 0; i < count; ++i)
            step(rounds[i]);
    }
    return blocks.Status();
}
