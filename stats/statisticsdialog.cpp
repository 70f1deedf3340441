// The statistics dialog. It only shows statisticsResult as the Handicap
// command left it; nothing is recomputed while it is open, and whatever
// command reaches it (OK, Enter, Escape) ends it.
#include "stats/statisticsdialog.h"

#include <cstdio>
#include <string>

#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"
#include "stats/statistics.h"

namespace
{

// A count as a signed decimal. A 16-bit value goes through
// WinSetDlgItemShort; a wider count is written out whole rather than cut.
void SetCount(HWND dialog, ULONG id, LONG count)
{
    if (count >= -32768 && count <= 32767) {
        WinSetDlgItemShort(dialog, id, static_cast<USHORT>(static_cast<SHORT>(count)), TRUE);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(count));
    WinSetDlgItemText(dialog, id, text);
}

void ShowFigures(HWND dialog)
{
    const StatisticsResult &r = statisticsResult;
    WinSetDlgItemText(dialog, ID_ALL_ROUNDS_HANDICAP, r.allRoundsHandicap.text);
    WinSetDlgItemText(dialog, ID_LAST_FIVE_HANDICAP, r.lastFiveHandicap.text);
    WinSetDlgItemText(dialog, ID_COURSE_HANDICAP, r.courseHandicap.text);
    WinSetDlgItemText(dialog, ID_AVERAGE_SCORE, r.averageScore.text);
    WinSetDlgItemText(dialog, ID_COURSE_AVERAGE_SCORE, r.courseAverageScore.text);
    WinSetDlgItemText(dialog, ID_LAST_FIVE_AVERAGE_SCORE, r.lastFiveAverageScore.text);
    WinSetDlgItemText(dialog, ID_COURSE_LAST_FIVE_AVERAGE_SCORE, r.courseLastFiveAverageScore.text);
    WinSetDlgItemText(dialog, ID_COURSE_LAST_FIVE_HANDICAP, r.courseLastFiveHandicap.text);
    WinSetDlgItemText(dialog, ID_PAR_PERCENTAGE, r.parPercentage.text);
    WinSetDlgItemText(dialog, ID_BOGEY_PERCENTAGE, r.bogeyPercentage.text);
    WinSetDlgItemText(dialog, ID_BIRDIE_PERCENTAGE, r.birdiePercentage.text);
    SetCount(dialog, ID_ROUNDS_PLAYED, r.roundsPlayed);
    SetCount(dialog, ID_EIGHTEEN_HOLE_ROUNDS, r.eighteenHoleRounds);
    WinSetDlgItemText(dialog, ID_AVERAGE_STROKES_PER_HOLE, r.averageStrokesPerHole.text);
    WinSetDlgItemText(dialog, ID_AVERAGE_STROKES_PAR3, r.averageStrokesPar3.text);
    WinSetDlgItemText(dialog, ID_AVERAGE_STROKES_PAR4, r.averageStrokesPar4.text);
    WinSetDlgItemText(dialog, ID_AVERAGE_STROKES_PAR5, r.averageStrokesPar5.text);
    SetCount(dialog, ID_QRA_HANDICAP, r.qraHandicap);
}

// The dialog has no title bar, so its window text is never seen; it is what
// a screen reader names the dialog by: what it shows, and whose figures.
void NameDialog(HWND dialog)
{
    std::string name = "Statistics for ";
    name += appState.chosenGolfer;
    WinSetWindowText(dialog, name.c_str());
}

} // namespace

MRESULT StatisticsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        // Unlike the data dialogs it is not recorded as the current
        // dialog: there is nothing in it to close before another command.
        CentreOnScreen(dialog);
        TrimSystemMenu(dialog);
        NameDialog(dialog);
        ShowFigures(dialog);
        return MRFROMLONG(0);
    case WM_COMMAND:
        WinDismissDlg(dialog, 1);
        return MRFROMLONG(0);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
