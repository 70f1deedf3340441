// Round Addition (template 4000): one round of the chosen golfer on the
// chosen course, typed as 18 one-character hole scores and the date played.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

// The dialog procedure. OK appends the round to ROUNDS.DAT unless its total
// is 0 and ends the dialog; an append that fails is shown and keeps the
// dialog open with what was typed. Cancel (the default button) writes
// nothing.
MRESULT RoundAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
