// The rounds lists' order against the plain version of its rule
// (tests/support/reference.h) on generated logs, whose dates are moved
// across the turn of the century, onto a few busy days and into odd forms,
// with rounds repeated whole: the Rounds List and the list of one pair must
// show exactly the reference's lines in the reference's order.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "rounds/roundslist.h"
#include "state/appstate.h"
#include "tests/rounds/roundsfixture.h"
#include "tests/support/reference.h"

using namespace roundtest;
using reference::LogSize;

namespace
{

// Rewrites the dates of ROUNDS.DAT (from `seed`): about a third stay in the
// nineties, others go to 2000 to 2030 or to the window's edges (68, 69, 99,
// 00), onto three busy days, or into odd forms; some rounds become copies
// of the round before them.
void Redate(unsigned seed)
{
    std::mt19937 random(seed * 31 + 5);
    auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const char *const odd[] = {"6/1/95",   "1/2",      "",         "9a/01/01",  "95/6/14",
                               "26-12-18", " 6/12/18", "26/12/1x", "\x81/01/01"};
    const char *const busy[] = {"26/12/18", "99/12/31", "00/01/01"};
    std::vector<RoundRecord> rounds = reference::ReadAllRounds();
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        RoundRecord &round = rounds[i];
        const unsigned kind = below(100);
        char date[32] = {};
        if (kind < 35)
            continue;
        if (kind < 60)
            std::snprintf(date, sizeof date, "%02u/%02u/%02u", below(31), 1 + below(12), 1 + below(28));
        else if (kind < 68)
            std::snprintf(date, sizeof date, "%s/%02u/%02u",
                          below(2)   ? "68"
                          : below(2) ? "69"
                                     : "00",
                          1 + below(12), 1 + below(28));
        else if (kind < 82)
            std::snprintf(date, sizeof date, "%s", busy[below(3)]);
        else if (kind < 90)
            std::snprintf(date, sizeof date, "%s", odd[below(9)]);
        else if (i > 0) {
            round = rounds[i - 1];
            continue;
        }
        std::memset(round.date, 0, sizeof round.date);
        std::memcpy(round.date, date, std::strlen(date));
    }
    testsupport::WriteFile(ROUNDS_FILE, std::string(reinterpret_cast<const char *>(rounds.data()),
                                                    rounds.size() * sizeof(RoundRecord)));
}

class RoundsOrderReference : public RoundDialogs, public ::testing::WithParamInterface<LogSize>
{
};

TEST_P(RoundsOrderReference, ListsShowTheReferenceOrder)
{
    const reference::Data data = reference::WriteRoughData(GetParam());
    Redate(GetParam().seed);
    const std::string golfer = data.golfers[0], course = data.courses[0];
    std::vector<RoundRecord> all, pair;
    for (const RoundRecord &round : reference::ReadAllRounds()) {
        if (RoundTotal(round) != 0)
            all.push_back(round);
        if (RoundGolferIs(round, golfer.c_str()) && RoundCourseIs(round, course.c_str()))
            pair.push_back(round);
    }
    ASSERT_GT(pair.size(), 10u);

    SetChosenGolfer(golfer.c_str());
    SetChosenCourse(course.c_str());
    std::vector<std::string> pairShown;
    RunDialog(DLG_ROUNDS_LIST_MEDIUM, RoundsListGolferCourseDialog, [&](HWND dialog) {
        pairShown = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    EXPECT_EQ(pairShown, reference::PlainRoundsOrder(pair));

    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);
    std::vector<std::string> allShown;
    RunDialog(DLG_ROUNDS_LIST_LARGE, RoundsListAllDialog, [&](HWND dialog) {
        allShown = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    const std::vector<std::string> expected = reference::PlainRoundsOrder(all);
    ASSERT_EQ(allShown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(allShown[i], expected[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(GeneratedLogs, RoundsOrderReference,
                         ::testing::Values(LogSize{1, 3000, 30, 40}, LogSize{2, 20000, 5, 3},
                                           LogSize{3, 8000, 200, 500}));

} // namespace
