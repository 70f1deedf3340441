// The golfer register's dialogs: Golfer Addition (800), Golfer Choose (303)
// and Golfer Delete (321), run by the main window with WinDlgBox.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

// OK appends "first last" (blanks removed from both, 19 characters each at
// most, the first 35 bytes kept) to GOLFER.DAT when both names are given,
// then ends the dialog. A failed append is shown and keeps the dialog open.
MRESULT GolferAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Enter or a double-click on a name makes it the chosen golfer (none
// selected: "Golfer not choosen") and ends the dialog.
MRESULT GolferChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// OK removes every record of the selected name from GOLFER.DAT and then
// every round of that golfer from ROUNDS.DAT, both through the rewrite with
// backup; a failed step is shown and stops the deletion.
MRESULT GolferDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
