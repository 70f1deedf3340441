// The main window: the picture with the status text, the action bar's
// commands and their dispatch.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

inline constexpr char MAIN_CLASS[] = "Tallivar";

// The client window procedure of class "Tallivar".
MRESULT MainWindowProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// The Rounds List and Round Selection templates for a screen width:
// 502/503 below 800 pels, 505/507 up to 1023, 508/509 from 1024.
ULONG RoundsListTemplate(LONG screenWidth);
ULONG RoundSelectionTemplate(LONG screenWidth);
