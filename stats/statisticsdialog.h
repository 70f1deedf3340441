// The statistics dialog (template DLG_STATISTICS, 8350): the eighteen
// figures of the last Handicap command in read-only fields, and an OK button.
#pragma once

#include "platform/window/pm.h"

// The dialog procedure: on WM_INITDLG centres itself, trims its system menu
// and shows statisticsResult; any WM_COMMAND ends it with result 1.
MRESULT StatisticsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
