// The round log ROUNDS.DAT and the round line.
//
// A round is 133 bytes of NUL-terminated, NUL-filled text fields. Every
// reader goes through FieldText/FieldValue, which stop at a field's
// terminator and never read beyond its width, so a record from a damaged
// file can make odd values but never an overrun. Names longer than a round's
// fields are cut in one place (CutName), used by the writers of each field
// (PutRoundGolfer, PutRoundCourse) and its comparisons (RoundGolferIs,
// RoundCourseIs) alike, so a golfer of 35 characters still finds the rounds
// that hold the first 34.
#include "rounds/roundrecord.h"

#include <cstdio>
#include <charconv>
#include <cstring>

#include "registers/records.h"

namespace
{

// A name as a round's field holds it: up to its terminator, at most the
// field's width less one (the field always keeps a terminator).
std::string CutName(const char *name, std::size_t fieldWidth)
{
    return name ? std::string(name, strnlen(name, fieldWidth - 1)) : std::string();
}

void PutName(char *field, std::size_t fieldWidth, const char *name)
{
    std::memset(field, 0, fieldWidth);
    std::string cut = CutName(name, fieldWidth);
    std::memcpy(field, cut.data(), cut.size());
}

} // namespace

void PutRoundGolfer(RoundRecord &round, const char *golferName)
{
    PutName(round.golfer, sizeof round.golfer, golferName);
}

void PutRoundCourse(RoundRecord &round, const char *courseName)
{
    PutName(round.course, sizeof round.course, courseName);
}

bool RoundGolferIs(const RoundRecord &round, const char *golferName)
{
    return FieldText(round.golfer, sizeof round.golfer) == CutName(golferName, sizeof round.golfer);
}

bool RoundCourseIs(const RoundRecord &round, const char *courseName)
{
    return FieldText(round.course, sizeof round.course) == CutName(courseName, sizeof round.course);
}

int HoleValue(const RoundRecord &round, int hole)
{
    if (hole < 1 || hole > 18)
        return 0;
    return FieldValue(round.score[hole - 1], sizeof round.score[0]);
}

unsigned short RoundTotal(const RoundRecord &round)
{
    unsigned int total = 0;
    for (int hole = 1; hole <= 18; ++hole)
        total += static_cast<unsigned int>(HoleValue(round, hole));
    // The total is a 16-bit unsigned number: sums wrap as they always did.
    return static_cast<unsigned short>(total);
}

namespace {

// printf's "%*d": the number right-aligned in `width` columns, wider when
// it needs more.
void AppendNumber(std::string &line, int value, std::size_t width)
{
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::size_t length = static_cast<std::size_t>(end - digits);
    if (length < width)
        line.append(width - length, ' ');
    line.append(digits, length);
}

// printf's "%-20s": the text, then blanks up to 20 columns; never cut.
void AppendPadded(std::string &line, const char *field, std::size_t fieldWidth)
{
    std::size_t length = strnlen(field, fieldWidth);
    line.append(field, length);
    if (length < 20)
        line.append(20 - length, ' ');
}

} // namespace

// The line is "%5s - %2d%3d...%3d = %3d - %-20s - %-20s" of the date, the
// 18 hole values, the total, the golfer and the course, built by hand:
// lists format every round of the log, and printf costs several times more.
std::string FormatRoundLine(const RoundRecord &round)
{
    std::string line;
    line.reserve(128);
    std::size_t dateLength = strnlen(round.date, sizeof round.date);
    if (dateLength < 5)
        line.append(5 - dateLength, ' ');
    line.append(round.date, dateLength);
    line.append(" - ");
    unsigned int total = 0;
    for (int hole = 1; hole <= 18; ++hole) {
        int value = HoleValue(round, hole);
        total += static_cast<unsigned int>(value);
        AppendNumber(line, value, hole == 1 ? 2 : 3);
    }
    line.append(" = ");
    // The total is RoundTotal's: a 16-bit unsigned sum.
    AppendNumber(line, static_cast<unsigned short>(total), 3);
    line.append(" - ");
    AppendPadded(line, round.golfer, sizeof round.golfer);
    line.append(" - ");
    AppendPadded(line, round.course, sizeof round.course);
    return line;
}

void ReadRounds(const std::function<void(const RoundRecord &)> &step)
{
    ForEachRound([&step](const RoundRecord &round) { step(round); });
}

APIRET AppendRound(const RoundRecord &round)
{
    return AppendRecord(ROUNDS_FILE, &round, sizeof round);
}
