// Rounds List.
//
// The list is filled once per opening, before the dialog is shown (the main
// window clears listFilled before it opens a list dialog); a log that
// cannot be read whole is reported and the dialog ends unshown rather than
// show part of the log or none of it. The rounds come newest date first, a
// two-digit year read as 1969 to 2068, rounds of one date by their lines'
// text (roundrows.h); the rounds code orders them itself, not the list box.
//
// The fill hands the lines of the rounds that pass the filter to the list
// box in one block, already in order (FillRoundLines): the list box tells
// its view once. The dialog does not return to the event loop during the
// fill, so nobody could see the lines arrive one by one anyway.
#include "rounds/roundslist.h"

#include <cstdio>

#include "records/roundrecord.h"
#include "rounds/roundlines.h"
#include "state/appstate.h"
#include "state/dialogs.h"

namespace
{

using RoundFilter = bool (*)(const RoundRecord &round);

bool ListedByAll(const RoundRecord &round)
{
    return RoundTotal(round) != 0;
}

bool ListedByGolfer(const RoundRecord &round)
{
    return RoundGolferIs(round, appState.chosenGolfer) && RoundTotal(round) != 0;
}

bool ListedByCourse(const RoundRecord &round)
{
    return RoundCourseIs(round, appState.chosenCourse) && RoundTotal(round) != 0;
}

// No total test here: a golfer's round on a course is listed even when
// all its holes are empty.
bool ListedByGolferAndCourse(const RoundRecord &round)
{
    return RoundGolferIs(round, appState.chosenGolfer) && RoundCourseIs(round, appState.chosenCourse);
}

// The number of rounds listed; one rounds list is open at a time. Wider
// than the 16 bits the count field was made for, so that a log of more
// than 32767 rounds still shows its true count.
ULONG roundCount = 0;

// The largest count shown the classic way, as a signed 16-bit number.
constexpr ULONG SHORT_COUNT_MAX = 32767;

void ShowRoundCount(HWND dialog)
{
    if (roundCount <= SHORT_COUNT_MAX) {
        WinSetDlgItemShort(dialog, ID_ROUNDS_COUNT, static_cast<USHORT>(roundCount), TRUE);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(roundCount));
    WinSetDlgItemText(dialog, ID_ROUNDS_COUNT, text);
}

ReadStatus FillRoundsList(HWND dialog, RoundFilter listed)
{
    ReadStatus read;
    roundCount = FillRoundLines(WinWindowFromID(dialog, ID_ROUNDS_LIST), listed, read);
    // The count is shown once the list is full; an empty list keeps the
    // field's "0".
    if (roundCount > 0)
        ShowRoundCount(dialog);
    return read;
}

MRESULT RoundsListDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, RoundFilter listed)
{
    switch (msg) {
    case WM_INITDLG: {
        roundCount = 0;
        ReadStatus read;
        if (!appState.listFilled) {
            appState.listFilled = 1;
            appState.currentDialog = dialog;
            ShowWaitPointer();
            read = FillRoundsList(dialog, listed);
            ShowArrowPointer();
        }
        if (ListReadOrEnd(dialog, read))
            CentreOnScreen(dialog);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

} // namespace

MRESULT RoundsListAllDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByAll);
}

MRESULT RoundsListGolferDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByGolfer);
}

MRESULT RoundsListCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByCourse);
}

MRESULT RoundsListGolferCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return RoundsListDialog(dialog, msg, mp1, mp2, ListedByGolferAndCourse);
}
