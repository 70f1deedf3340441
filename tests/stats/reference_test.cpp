// The statistics against the plain version of their rules
// (tests/support/reference.h) on generated logs, roughened so that every
// slow path of the scan is met: each figure, its text and the last-five ring
// must agree for every golfer and course a user may choose.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state/appstate.h"
#include "stats/statistics.h"
#include "tests/support/reference.h"
#include "tests/support/tempdir.h"

namespace
{

using reference::LogSize;

// The differences between two results and rings, one per line.
std::string Differences(const StatisticsResult &a, const LastFiveRing &ringA, const StatisticsResult &b,
                        const LastFiveRing &ringB)
{
    // The stream prints six significant digits while the comparisons below are exact, so a
    // reported line may show two numbers that look alike and differ only in their last bits.
    std::ostringstream out;
    // Only figures listed here are compared, so a new one needs its own row. The last-five figures
    // are not among them; the ring slots they are worked out from are compared further down.
    const std::pair<const char *, StatisticValue StatisticsResult::*> figures[] = {
        {"averageScore", &StatisticsResult::averageScore},
        {"courseAverageScore", &StatisticsResult::courseAverageScore},
        {"allRoundsHandicap", &StatisticsResult::allRoundsHandicap},
        {"courseHandicap", &StatisticsResult::courseHandicap},
        {"birdiePercentage", &StatisticsResult::birdiePercentage},
        {"parPercentage", &StatisticsResult::parPercentage},
        {"bogeyPercentage", &StatisticsResult::bogeyPercentage},
        {"averageStrokesPerHole", &StatisticsResult::averageStrokesPerHole},
        {"averageStrokesPar3", &StatisticsResult::averageStrokesPar3},
        {"averageStrokesPar4", &StatisticsResult::averageStrokesPar4},
        {"averageStrokesPar5", &StatisticsResult::averageStrokesPar5},
    };
    // The value and its text must both agree. One side of the texts is made a std::string so that
    // characters are compared and not addresses.
    for (const auto &[name, member] : figures) {
        const StatisticValue &x = a.*member, &y = b.*member;
        if (x.value != y.value || std::string(x.text) != y.text)
            out << name << ": " << x.value << " \"" << x.text << "\" / " << y.value << " \"" << y.text
                << "\"\n";
    }
    // These are plain LONG counts with no text beside them, hence a table with another member
    // type.
    const std::pair<const char *, LONG StatisticsResult::*> counts[] = {
        {"qraHandicap", &StatisticsResult::qraHandicap},
        {"roundsPlayed", &StatisticsResult::roundsPlayed},
        {"eighteenHoleRounds", &StatisticsResult::eighteenHoleRounds},
    };
    for (const auto &[name, member] : counts)
        if (a.*member != b.*member)
            out << name << ": " << a.*member << " / " << b.*member << "\n";
    if (a.notEnoughRounds != b.notEnoughRounds)
        out << "notEnoughRounds: " << a.notEnoughRounds << " / " << b.notEnoughRounds << "\n";
    // Pointers to whole arrays of five, so that one loop covers the six arrays of a ring.
    const std::pair<const char *, float(LastFiveRing::*)[5]> slots[] = {
        {"allStrokes", &LastFiveRing::allStrokes},
        {"allPar", &LastFiveRing::allPar},
        {"allStrokesForAverage", &LastFiveRing::allStrokesForAverage},
        {"courseStrokesForAverage", &LastFiveRing::courseStrokesForAverage},
        {"courseStrokes", &LastFiveRing::courseStrokes},
        {"coursePar", &LastFiveRing::coursePar},
    };
    // Slots are compared index by index: the same five rounds stored one slot further along count
    // as a difference.
    for (const auto &[name, member] : slots)
        for (int i = 0; i < 5; ++i)
            if ((ringA.*member)[i] != (ringB.*member)[i])
                out << name << "[" << i << "]: " << (ringA.*member)[i] << " / " << (ringB.*member)[i] << "\n";
    if (ringA.allPosition != ringB.allPosition || ringA.coursePosition != ringB.coursePosition)
        out << "positions: " << ringA.allPosition << "," << ringA.coursePosition << " / " << ringB.allPosition
            << "," << ringB.coursePosition << "\n";
    // Empty when nothing differs, which is what the tests compare with, so a failure prints the
    // differing figures themselves.
    return out.str();
}

// InTempDir already brings googletest's Test base, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class StatisticsAgainstPlain : public testsupport::InTempDir, public ::testing::WithParamInterface<LogSize>
{
};

TEST_P(StatisticsAgainstPlain, EveryFigureAgreesForEveryChoice)
{
    const LogSize &size = GetParam();
    reference::Data data = reference::WriteRoughData(size);
    // Two choices the log does not offer by itself are added: a golfer with no rounds, and no
    // course chosen.
    data.golfers.push_back("Nobody Known");
    data.courses.push_back(COURSE_NOT_CHOSEN);
    for (const std::string &golfer : data.golfers)
        for (const std::string &course : data.courses) {
            // A new result and ring for each pair, so figures of the previous golfer or course
            // cannot make a comparison pass or fail.
            StatisticsResult result;
            LastFiveRing ring;
            ComputeStatistics(golfer.c_str(), course.c_str(), result, ring);
            // Like the call above, this gets only the two names; both work on the log that
            // WriteRoughData has just written.
            const reference::Statistics plain = reference::PlainStatistics(golfer.c_str(), course.c_str());
            EXPECT_EQ(Differences(result, ring, plain.result, plain.ring), "")
                << golfer << " @ " << course << " (fast / plain)";
        }
}

// The instantiation belongs to the whole suite, so the test defined after it runs on these four
// logs as well.
INSTANTIATE_TEST_SUITE_P(GeneratedLogs, StatisticsAgainstPlain,
                         ::testing::Values(LogSize{1, 300, 3, 2}, LogSize{2, 4000, 20, 12},
                                           LogSize{3, 20000, 150, 100}, LogSize{4, 20000, 5, 400}));

// Every golfer's statistics in one pass (the export's) are each golfer's
// own run, figure by figure; a name twice, a name nobody played under and
// two names that share their first 34 characters included.
TEST_P(StatisticsAgainstPlain, OnePassForAllIsEachGolfersRun)
{
    const LogSize &size = GetParam();
    reference::Data data = reference::WriteRoughData(size);
    std::vector<std::string> golfers = data.golfers;
    golfers.push_back("Nobody Known");
    // The same name twice must give two full entries; a pass that handed the rounds to only one of
    // them would leave the other empty.
    golfers.push_back(golfers.front());
    // Each name is 35 characters long. Cut to 34 they are the same text, yet each needs its own
    // entry in the results.
    golfers.push_back(std::string(34, 'x') + "a");
    golfers.push_back(std::string(34, 'x') + "b");
    // The second choice points into data.courses, which must therefore stay unchanged while the
    // loop runs.
    for (const char *course : {COURSE_NOT_CHOSEN, data.courses.front().c_str()}) {
        std::vector<StatisticsResult> results;
        std::vector<LastFiveRing> rings;
        ComputeStatisticsOfEach(golfers, course, results, rings);
        // ASSERT and not EXPECT: the loop below indexes both vectors by golfer, and a shorter one
        // would be read past its end.
        ASSERT_EQ(results.size(), golfers.size());
        ASSERT_EQ(rings.size(), golfers.size());
        // Entry i of both vectors belongs to golfers[i], so the order of the names passed in is
        // part of what is checked.
        for (std::size_t i = 0; i < golfers.size(); ++i) {
            StatisticsResult result;
            LastFiveRing ring;
            ComputeStatistics(golfers[i].c_str(), course, result, ring);
            EXPECT_EQ(Differences(results[i], rings[i], result, ring), "") << golfers[i] << " @ " << course;
        }
    }
}

} // namespace
