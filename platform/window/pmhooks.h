// Hooks of the window layer for the help code.
//
// The help instance is a window like any other: the help code makes it
// with its own procedure, so WinSendMsg and WinPostMsg to it just work, and
// hears F1 pressed in a frame or dialog through the key handler.
#pragma once

#include "platform/window/pm.h"

// Calls `handler` with the frame or dialog in which F1 was pressed (null:
// F1 does nothing).
void PmSetHelpKeyHandler(void (*handler)(HWND activeFrame));

// A window with no face of its own whose messages go to `proc`; ended with
// WinDestroyWindow (which sends it WM_DESTROY).
HWND PmCreateObjectWindow(PFNWP proc, ULONG id);
