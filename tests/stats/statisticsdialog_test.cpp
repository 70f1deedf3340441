// The statistics dialog, opened for real on the offscreen platform: every
// field shows its own figure, and every way out ends it with 1.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "stats/statistics.h"
#include "stats/statisticsdialog.h"
#include "tests/stats/statsfixtures.h"
#include "tests/support/tempdir.h"

namespace
{

using namespace statstest;
using F = Field;

// The field that shows each figure.
struct Shows {
    ULONG id;
    Field field;
};
// The order counts as well as the pairs: the Tab test expects the focus to pass the 18 fields in
// just this order before it comes back to OK. An entry may therefore be moved only along with the
// dialog's own tab order.
const Shows FIELDS[] = {
    {8664, F::averageScore},          {8666, F::lastFiveAverageScore},
    {8665, F::courseAverageScore},    {8667, F::courseLastFiveAverageScore},
    {8360, F::allRoundsHandicap},     {8361, F::lastFiveHandicap},
    {8362, F::courseHandicap},        {8668, F::courseLastFiveHandicap},
    {8673, F::qraHandicap},           {8652, F::birdiePercentage},
    {8650, F::parPercentage},         {8651, F::bogeyPercentage},
    {8669, F::averageStrokesPerHole}, {8670, F::averageStrokesPar3},
    {8671, F::averageStrokesPar4},    {8672, F::averageStrokesPar5},
    {8358, F::roundsPlayed},          {8357, F::eighteenHoleRounds},
};

// Fixture for the dialog tests. WinDlgBox returns only when the dialog has ended, so whatever a
// test does to the open dialog goes into a script handed to the test driver beforehand. The
// figures come from the global statisticsResult, which a test fills, directly or through
// RunHandicap, before it opens the dialog.
class StatisticsDialogShown : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        WinSetProgramResources(&ProgramResources());
        // A known start for the check in OpenAndRead, which expects the dialog to leave this
        // handle as it was.
        appState.currentDialog = NULLHANDLE;
        pmtest::SetFailureHandler([](const std::string &what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { pmtest::SetFailureHandler(nullptr); }

    // Opens the dialog, reads every field, then ends it with Enter.
    std::map<ULONG, std::string> OpenAndRead()
    {
        // The script fills this map by reference. That works because the script runs inside the
        // WinDlgBox call below, while this function's locals are still alive.
        std::map<ULONG, std::string> shown;
        pmtest::OnNextDialog([&](HWND dialog) {
            for (const Shows &f : FIELDS)
                shown[f.id] = pmtest::Text(dialog, f.id);
            EXPECT_EQ(appState.currentDialog, NULLHANDLE) << "the dialog is no data dialog to close";
            // Enter comes last, since the texts can be read only while the dialog's controls
            // exist.
            pmtest::Key(dialog, pmtest::KeyName::Enter);
        });
        EXPECT_EQ(
            WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, StatisticsDialog, NULLHANDLE, DLG_STATISTICS, nullptr), 1u);
        return shown;
    }
};

void SetText(StatisticValue &figure, const char *text)
{
    // Text too long for the field is cut, and the result still ends in a NUL.
    std::snprintf(figure.text, sizeof figure.text, "%s", text);
}

TEST_F(StatisticsDialogShown, EachFieldShowsItsOwnFigure)
{
    // Every figure different, so a field showing a neighbour's figure fails.
    StatisticsResult &r = statisticsResult;
    SetText(r.averageScore, "81.3");
    SetText(r.lastFiveAverageScore, "82.4");
    SetText(r.courseAverageScore, "83.5");
    SetText(r.courseLastFiveAverageScore, "84.6");
    SetText(r.allRoundsHandicap, "10.3");
    SetText(r.lastFiveHandicap, "-1.5");
    SetText(r.courseHandicap, "12.7");
    SetText(r.courseLastFiveHandicap, "13.8");
    r.qraHandicap = -5;
    SetText(r.birdiePercentage, "5.6");
    SetText(r.parPercentage, "77.8");
    SetText(r.bogeyPercentage, "16.7");
    SetText(r.averageStrokesPerHole, "4.2");
    SetText(r.averageStrokesPar3, "3.1");
    SetText(r.averageStrokesPar4, "4.4");
    SetText(r.averageStrokesPar5, "5.3");
    r.roundsPlayed = 40000; // wider than 16 bits: shown whole
    r.eighteenHoleRounds = 32767;

    const std::map<ULONG, std::string> shown = OpenAndRead();
    for (const Shows &f : FIELDS)
        EXPECT_EQ(shown.at(f.id), Shown(f.field)) << FieldName(f.field) << " in field " << f.id;
    // These two are compared with literals because Shown reads the same variables as the dialog.
    // If roundsPlayed were held in 16 signed bits, both sides would turn 40000 into -25536 and the
    // loop above would still pass.
    EXPECT_EQ(shown.at(8358), "40000");
    EXPECT_EQ(shown.at(8673), "-5");
}

TEST_F(StatisticsDialogShown, ShowsTheHandicapCommandsFigures)
{
    // The files have to be in place before RunHandicap, whose computations work on them.
    // Lakeside's rating (70) differs from its par (72), so a handicap worked out from the wrong
    // one shows.
    WriteCourses({{"Lakeside", "70", PARS_72}, {"Hilltop", "67", "443544345443544344"}});
    WriteRounds({{"A Golfer", "Lakeside", ScoresAddingUpTo(85)},
                 {"A Golfer", "Lakeside", ScoresAddingUpTo(45, 1, 9)},
                 {"A Golfer", "Hilltop", ScoresAddingUpTo(69)}});
    RunHandicap("A Golfer", "Lakeside");
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW) << "the wait pointer ends with the scan";

    const std::map<ULONG, std::string> shown = OpenAndRead();
    // The nine-hole 45 counts double, as 90: (85 + 90 + 69) / 3 = 81.33.
    EXPECT_EQ(shown.at(8664), "81.3");
    EXPECT_EQ(shown.at(8360), "10.3");
    // Lakeside's two rounds alone: (85 + 90) / 2 = 87.5. The course handicap below is that less
    // the par of 72, which gives 15.5; less the rating it would be 17.5.
    EXPECT_EQ(shown.at(8665), "87.5");
    EXPECT_EQ(shown.at(8362), "15.5");
    EXPECT_EQ(shown.at(8673), "0");
    // The nine-hole round is among the 3 rounds played but not among the 2 eighteen-hole rounds.
    EXPECT_EQ(shown.at(8358), "3");
    EXPECT_EQ(shown.at(8357), "2");
}

// A screen reader user hears the figures where the focus goes: the focus
// starts on OK, Tab walks the figures in their order and comes back to OK,
// Backtab walks back; the dialog is named for what it shows, and Enter on
// a figure still ends it.
TEST_F(StatisticsDialogShown, TabReachesEveryFigureAndTheDialogIsNamed)
{
    std::snprintf(appState.chosenGolfer, sizeof appState.chosenGolfer, "%s", "John Smith");
    std::vector<ULONG> forward, backward;
    ULONG first = 0;
    std::string name;
    pmtest::OnNextDialog([&](HWND dialog) {
        first = pmtest::FocusId(dialog);
        name = pmtest::AccessibleName(dialog);
        // One Tab more than there are fields: 18 reach the figures and the 19th has to bring the
        // focus back to OK, where the Backtabs below start.
        for (std::size_t i = 0; i <= std::size(FIELDS); ++i) {
            pmtest::Key(dialog, pmtest::KeyName::Tab);
            forward.push_back(pmtest::FocusId(dialog));
        }
        pmtest::Key(dialog, pmtest::KeyName::Backtab);
        backward.push_back(pmtest::FocusId(dialog));
        pmtest::Key(dialog, pmtest::KeyName::Backtab);
        backward.push_back(pmtest::FocusId(dialog));
        // The focus is on a figure here, not on OK, so this also tests that Enter ends the dialog
        // from there.
        pmtest::Key(dialog, pmtest::KeyName::Enter);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, StatisticsDialog, NULLHANDLE, DLG_STATISTICS, nullptr),
              1u);
    EXPECT_EQ(first, DID_OK);
    EXPECT_EQ(name, "Statistics for John Smith");
    std::vector<ULONG> expected;
    for (const Shows &f : FIELDS)
        expected.push_back(f.id);
    expected.push_back(DID_OK);
    EXPECT_EQ(forward, expected);
    // Going back from OK meets the last two entries of FIELDS in reverse.
    EXPECT_EQ(backward, (std::vector<ULONG>{8357, 8358}));
}

// Whatever command reaches the dialog ends it with 1.
struct WayOut {
    const char *name;
    std::function<void(HWND)> action;
};

class StatisticsDialogEnds : public StatisticsDialogShown, public ::testing::WithParamInterface<WayOut>
{
};

TEST_P(StatisticsDialogEnds, WithResultOne)
{
    pmtest::OnNextDialog(GetParam().action);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, StatisticsDialog, NULLHANDLE, DLG_STATISTICS, nullptr),
              1u);
    // A script still waiting would mean that no dialog took it, and it would then run on the next
    // dialog opened.
    EXPECT_EQ(pmtest::PendingScripts(), 0u);
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores, as gtest requires. The last entry posts its command instead of pressing a key, so
// the dialog gets it from the message queue.
const WayOut WAYS_OUT[] = {
    {"Enter", [](HWND dialog) { pmtest::Key(dialog, pmtest::KeyName::Enter); }},
    {"Escape", [](HWND dialog) { pmtest::Key(dialog, pmtest::KeyName::Escape); }},
    {"OkButton", [](HWND dialog) { pmtest::Click(dialog, DID_OK); }},
    {"AnyOtherCommand", [](HWND dialog) { WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(8350), nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, StatisticsDialogEnds, ::testing::ValuesIn(WAYS_OUT),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
