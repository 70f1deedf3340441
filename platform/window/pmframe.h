// Inside the window layer: what the frame code (pmframe.cpp) gives the
// rest of the layer: commands posted to a window, the application-wide keys.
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
