// The main window: the picture with the status text, the action bar's
// commands and their dispatch.
#pragma once

#include "platform/window/pm.h"

inline constexpr char MAIN_CLASS[] = "Tallivar";

// Menu 98's commands and the About item of the system menu.
enum : USHORT {
    CMD_ABOUT = 10,
    CMD_GOLFER_ADD = 301,
    CMD_GOLFER_CHOOSE = 303,
    CMD_GOLFER_CLEAR = 306,
    CMD_GOLFER_DELETE = 321,
    CMD_COURSE_ADD = 3000,
    CMD_COURSE_CHOOSE = 402,
    CMD_COURSE_DELETE = 403,
    CMD_COURSE_CLEAR = 3063,
    CMD_ROUNDS_ADD = 501,
    CMD_ROUNDS_LIST = 502,
    CMD_ROUNDS_DELETE = 503,
    CMD_PRINT_ALL = 603,
    CMD_PRINT_GOLFER_COURSE = 604,
    CMD_PRINT_GOLFER = 601,
    CMD_PRINT_COURSE = 602,
    CMD_PRINT_ROUND = 609,
    CMD_HANDICAP = 8200,
    CMD_CLEAR = 3013,
    CMD_QUIT = 1000,
    CMD_HELP = 8100,
};

// The client window procedure of class "Tallivar".
MRESULT MainWindowProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// The Rounds List and Round Selection templates for a screen width:
// 502/503 below 800 pels, 505/507 up to 1023, 508/509 from 1024.
ULONG RoundsListTemplate(LONG screenWidth);
ULONG RoundSelectionTemplate(LONG screenWidth);
