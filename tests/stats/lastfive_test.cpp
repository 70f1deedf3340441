// The four last-five operations on rings set by hand: each reads its own
// arrays only, skips empty slots and divides by the slots that count.
#include <gtest/gtest.h>

#include "stats/lastfive.h"
#include "stats/statistics.h"

namespace
{

// The four texts are the figures expected from this ring, as shown to one decimal. They stand in
// the order handicap, average, course average, course handicap, which the rows below must follow.
struct RingCase {
    const char *name;
    LastFiveRing ring;
    const char *lastFiveHandicap;
    const char *lastFiveAverage;
    const char *courseLastFiveAverage;
    const char *courseLastFiveHandicap;
};

// googletest prints a parameter through this operator, so a failure names the case instead of
// dumping the bytes of the ring.
std::ostream &operator<<(std::ostream &out, const RingCase &c)
{
    return out << c.name;
}

class LastFiveOperations : public ::testing::TestWithParam<RingCase>
{
};

TEST_P(LastFiveOperations, AverageTheirOwnCountingSlots)
{
    const RingCase &c = GetParam();
    // The operations take no arguments: they read this global ring and leave their figures in
    // statisticsResult. Assigning the whole ring keeps slots of the previous case out.
    lastFiveRing = c.ring;
    ComputeLastFiveHandicap();
    ComputeLastFiveAverage();
    ComputeCourseLastFiveAverage();
    ComputeCourseLastFiveHandicap();
    const StatisticsResult &r = statisticsResult;
    EXPECT_STREQ(r.lastFiveHandicap.text, c.lastFiveHandicap);
    EXPECT_STREQ(r.lastFiveAverageScore.text, c.lastFiveAverage);
    EXPECT_STREQ(r.courseLastFiveAverageScore.text, c.courseLastFiveAverage);
    EXPECT_STREQ(r.courseLastFiveHandicap.text, c.courseLastFiveHandicap);
    // The values are those the texts show, before rounding to one decimal.
    EXPECT_NEAR(r.lastFiveHandicap.value, std::stof(c.lastFiveHandicap), 0.05);
    // Half a unit of the last decimal shown is the most that rounding can move a value: 242 / 3 =
    // 80.667 shows as 80.7, which is 0.033 away.
    EXPECT_NEAR(r.lastFiveAverageScore.value, std::stof(c.lastFiveAverage), 0.05);
    EXPECT_NEAR(r.courseLastFiveAverageScore.value, std::stof(c.courseLastFiveAverage), 0.05);
    EXPECT_NEAR(r.courseLastFiveHandicap.value, std::stof(c.courseLastFiveHandicap), 0.05);
}

LastFiveRing Ring(std::initializer_list<float> allStrokes, std::initializer_list<float> allPar,
                  std::initializer_list<float> allForAverage, std::initializer_list<float> courseForAverage,
                  std::initializer_list<float> courseStrokes, std::initializer_list<float> coursePar)
{
    // The six lists have the same type, so the compiler does not notice two swapped ones; their
    // order is that of the fill calls below.
    LastFiveRing ring;
    // Takes at most five values, as the index is not checked against the array.
    auto fill = [](float(&slots)[5], std::initializer_list<float> values) {
        int i = 0;
        for (float v : values)
            slots[i++] = v;
    };
    fill(ring.allStrokes, allStrokes);
    fill(ring.allPar, allPar);
    fill(ring.allStrokesForAverage, allForAverage);
    fill(ring.courseStrokesForAverage, courseForAverage);
    fill(ring.courseStrokes, courseStrokes);
    fill(ring.coursePar, coursePar);
    return ring;
}

// In EachReadsItsOwnArrays the handicap is ((80 - 72) + (90 - 70)) / 2 = 14.0, the average (81 +
// 83) / 2 = 82.0, the course average 77 / 1 and the course handicap ((70 - 72) + (71 - 72)) / 2 =
// -1.5.
const RingCase RING_CASES[] = {
    {"EmptyRingGivesZero", LastFiveRing{}, "0.0", "0.0", "0.0", "0.0"},
    // Every array different, so an operation reading a neighbour's array
    // shows another figure; pars of empty slots are never taken off.
    {"EachReadsItsOwnArrays",
     Ring({80, 90, 0, 0, 0}, {72, 70, 99, 99, 99}, {81, 0, 83, 0, 0}, {0, 0, 0, 0, 77}, {70, 71, 0, 0, 0},
          {72, 72, 50, 50, 50}),
     "14.0", "82.0", "77.0", "-1.5"},
    {"FullRing",
     Ring({70, 75, 80, 85, 90}, {72, 72, 72, 72, 72}, {70, 75, 80, 85, 90}, {70, 75, 80, 85, 90},
          {70, 75, 80, 85, 90}, {72, 72, 72, 72, 72}),
     "8.0", "80.0", "80.0", "8.0"},
    {"NineHoleSlotsEnterAsStored",
     Ring({90, 0, 0, 0, 0}, {72, 0, 0, 0, 0}, {90, 76, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 66, 0, 0, 0},
          {0, 72, 0, 0, 0}),
     "18.0", "83.0", "0.0", "-6.0"},
    {"ThirdsRoundToOneDecimal",
     Ring({80, 81, 81, 0, 0}, {72, 72, 72, 0, 0}, {80, 81, 81, 0, 0}, {0, 0, 0, 0, 0}, {73, 0, 0, 0, 74},
          {72, 0, 0, 0, 72}),
     "8.7", "80.7", "0.0", "1.5"},
};

// googletest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rings, LastFiveOperations, ::testing::ValuesIn(RING_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
