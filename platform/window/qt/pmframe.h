// Inside the window layer: what the frame code (pmframe.cpp) gives the
// rest of the layer: commands posted to a window, the application-wide keys.
//
// It also gives the help code its hooks. The help instance is a window like
// any other: the help code makes it with its own procedure, so WinSendMsg
// and WinPostMsg to it just work, and hears F1 pressed in a frame or dialog
// through the key handler.
#pragma once

#include "platform/window/pm.h"

namespace pm
{

// Posts WM_COMMAND `id` from `source` (CMDSRC_*) to `target`; the frame and
// menu code use it for menu items and the system menu's commands.
void PostCommand(HWND target, USHORT id, USHORT source);
// Installs the application-wide keys (Alt+Space, F1) once.
void InstallGlobalKeys();
// Hands F1 pressed in a frame or dialog to the help code.
void HelpKeyPressed(HWND frameOrDialog);

} // namespace pm

// Calls `handler` with the frame or dialog in which F1 was pressed (null:
// F1 does nothing).
void PmSetHelpKeyHandler(void (*handler)(HWND activeFrame));

// A window with no face of its own whose messages go to `proc`; ended with
// WinDestroyWindow (which sends it WM_DESTROY).
HWND PmCreateObjectWindow(PFNWP proc, ULONG id);
