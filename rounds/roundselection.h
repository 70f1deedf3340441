// Round Selection: the chosen golfer's rounds on the chosen course, newest
// first, from which the user picks one round line to delete or to print.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

// Dialog procedure for Rounds, Delete: OK removes every round whose round
// line equals the selected line from ROUNDS.DAT (through the rewrite with
// backup); a rewrite that fails is reported.
MRESULT RoundDeleteSelectionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialog procedure for Print, Choosen Round: OK prints the rounds whose
// round line equals the selected line.
MRESULT RoundPrintSelectionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
