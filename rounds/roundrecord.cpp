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

std::string FormatRoundLine(const RoundRecord &round)
{
    std::string date = FieldText(round.date, sizeof round.date);
    std::string golfer = FieldText(round.golfer, sizeof round.golfer);
    std::string course = FieldText(round.course, sizeof round.course);
    int h[18];
    for (int hole = 1; hole <= 18; ++hole)
        h[hole - 1] = HoleValue(round, hole);
    int total = RoundTotal(round);
    auto format = [&](char *buffer, std::size_t size) {
        return std::snprintf(
            buffer, size,
            "%5s - %2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3d - %-20s - %-20s",
            date.c_str(), h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12],
            h[13], h[14], h[15], h[16], h[17], total, golfer.c_str(), course.c_str());
    };
    // Measure first: the line is never cut, whatever its length.
    int length = format(nullptr, 0);
    if (length <= 0)
        return {};
    std::string line(static_cast<std::size_t>(length), '\0');
    format(line.data(), line.size() + 1);
    return line;
}

void ReadRounds(const std::function<void(const RoundRecord &)> &step)
{
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    if (DosOpen(ROUNDS_FILE, &file, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr) != NO_ERROR)
        return;
    RoundRecord round;
    for (;;) {
        std::memset(&round, 0, sizeof round);
        ULONG got = 0;
        if (DosRead(file, &round, sizeof round, &got) != NO_ERROR || got == 0)
            break;
        step(round);
    }
    DosClose(file);
}

APIRET AppendRound(const RoundRecord &round)
{
    return AppendRecord(ROUNDS_FILE, &round, sizeof round);
}
