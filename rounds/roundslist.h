// Rounds List (templates 502, 505 and 508): the round lines of the log,
// newest date first, and how many there are. Only shows; its one button is
// Cancel. The main window picks one of four procedures by what is chosen;
// they share one fill and differ only in which rounds they list.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

// Every round of the log whose total is not 0.
MRESULT RoundsListAllDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
// The chosen golfer's rounds whose total is not 0.
MRESULT RoundsListGolferDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
// The rounds on the chosen course whose total is not 0.
MRESULT RoundsListCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
// The chosen golfer's rounds on the chosen course, whatever their total.
MRESULT RoundsListGolferCourseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
