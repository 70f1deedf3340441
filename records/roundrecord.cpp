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
#include "records/roundrecord.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "records/records.h"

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

namespace
{

// Whether the field's text equals the name cut to the field (CutName),
// without making either: the lists test every round of the log.
bool FieldHoldsName(const char *field, std::size_t fieldWidth, const char *name)
{
    const std::size_t length = strnlen(field, fieldWidth);
    return length == (name ? strnlen(name, fieldWidth - 1) : 0) &&
           (length == 0 || std::memcmp(field, name, length) == 0);
}

} // namespace

bool RoundGolferIs(const RoundRecord &round, const char *golferName)
{
    return FieldHoldsName(round.golfer, sizeof round.golfer, golferName);
}

bool RoundCourseIs(const RoundRecord &round, const char *courseName)
{
    return FieldHoldsName(round.course, sizeof round.course, courseName);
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

namespace
{

// printf's "%*d": the number right-aligned in `width` columns, wider when
// it needs more.
char *PutNumber(char *out, int value, std::size_t width)
{
    if (value >= 0 && value <= 9) { // nearly every hole
        for (std::size_t i = 1; i < width; ++i)
            *out++ = ' ';
        *out++ = static_cast<char>('0' + value);
        return out;
    }
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::size_t length = static_cast<std::size_t>(end - digits);
    for (; length < width; --width)
        *out++ = ' ';
    for (const char *d = digits; d != end; ++d)
        *out++ = *d;
    return out;
}

// HoleValue, with the usual cell (one digit and its terminator) read here.
int CellValue(const char (&cell)[3])
{
    if (cell[0] >= '0' && cell[0] <= '9' && cell[1] == '\0')
        return cell[0] - '0';
    return FieldValue(cell, sizeof cell);
}

// printf's "%-20s": the text, then blanks up to 20 columns; never cut.
char *PutPadded(char *out, const char *field, std::size_t fieldWidth)
{
    std::size_t length = strnlen(field, fieldWidth);
    std::memcpy(out, field, length);
    out += length;
    for (; length < 20; ++length)
        *out++ = ' ';
    return out;
}

char *AppendText(char *out, const char *text, std::size_t length)
{
    std::memcpy(out, text, length);
    return out + length;
}

} // namespace

// The line is "%5s - %2d%3d...%3d = %3d - %-20s - %-20s" of the date, the
// 18 hole values, the total, the golfer and the course, built by hand:
// lists format every round of the log, and printf costs several times more.
std::size_t FormatRoundLineInto(const RoundRecord &round, char *out)
{
    char *const start = out;
    std::size_t dateLength = strnlen(round.date, sizeof round.date);
    if (dateLength < 5) {
        std::memset(out, ' ', 5 - dateLength);
        out += 5 - dateLength;
    }
    out = AppendText(out, round.date, dateLength);
    out = AppendText(out, " - ", 3);
    unsigned int total = 0;
    for (int hole = 1; hole <= 18; ++hole) {
        int value = CellValue(round.score[hole - 1]);
        total += static_cast<unsigned int>(value);
        out = PutNumber(out, value, hole == 1 ? 2 : 3);
    }
    out = AppendText(out, " = ", 3);
    // The total is RoundTotal's: a 16-bit unsigned sum.
    out = PutNumber(out, static_cast<unsigned short>(total), 3);
    out = AppendText(out, " - ", 3);
    out = PutPadded(out, round.golfer, sizeof round.golfer);
    out = AppendText(out, " - ", 3);
    out = PutPadded(out, round.course, sizeof round.course);
    return static_cast<std::size_t>(out - start);
}

std::string FormatRoundLine(const RoundRecord &round)
{
    char line[ROUND_LINE_MAX];
    return std::string(line, FormatRoundLineInto(round, line));
}

ReadStatus ReadRounds(const std::function<void(const RoundRecord &)> &step)
{
    return ForEachRound([&step](const RoundRecord &round) { step(round); });
}

APIRET AppendRound(const RoundRecord &round)
{
    return AppendRecord(ROUNDS_FILE, &round, sizeof round);
}
