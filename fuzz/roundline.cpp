// One round record of arbitrary bytes: hole values within what three bytes
// can spell, the total their 16-bit sum, and the round line exactly the
// line's format over the record's own fields, never cut.
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/harness.h"
#include "records/records.h"
#include "records/roundrecord.h"

namespace fuzzing
{

const char *FuzzRoundLine(const std::uint8_t *data, std::size_t size)
{
    RoundRecord round;
    std::memset(&round, 0, sizeof round);
    std::memcpy(&round, data, std::min(size, sizeof round));

    unsigned total = 0;
    int h[18];
    for (int hole = 1; hole <= 18; ++hole) {
        h[hole - 1] = HoleValue(round, hole);
        // A cell of three bytes spells at most "999" or "-99".
        if (h[hole - 1] < -99 || h[hole - 1] > 999)
            return "a hole value beyond what its cell can hold";
        total += static_cast<unsigned>(h[hole - 1]);
    }
    if (HoleValue(round, 0) != 0 || HoleValue(round, 19) != 0)
        return "a hole outside 1 to 18 has a value";
    if (RoundTotal(round) != static_cast<unsigned short>(total))
        return "RoundTotal is not the 16-bit sum of the hole values";

    const std::string date = FieldText(round.date, sizeof round.date);
    const std::string golfer = FieldText(round.golfer, sizeof round.golfer);
    const std::string course = FieldText(round.course, sizeof round.course);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "%5s - %2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3d - %-20s - %-20s",
                  date.c_str(), h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11],
                  h[12], h[13], h[14], h[15], h[16], h[17], static_cast<int>(RoundTotal(round)),
                  golfer.c_str(), course.c_str());
    if (FormatRoundLine(round) != expected)
        return "the round line is not the format over the record's fields";

    // A round names its own golfer and course (when its fields end within
    // their width, as every field the program writes does).
    if (golfer.size() < sizeof round.golfer && !RoundGolferIs(round, golfer.c_str()))
        return "a round does not match its own golfer";
    if (course.size() < sizeof round.course && !RoundCourseIs(round, course.c_str()))
        return "a round does not match its own course";
    return nullptr;
}

} // namespace fuzzing
