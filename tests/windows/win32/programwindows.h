// Finding and answering the windows of a running Tallivar from another
// program, for the helpers of the Windows tests that drive the program
// started as a user starts it (addgolfer, printall): they have no hold on
// it but its windows. Every wait is bounded.
#pragma once

#include "platform/system/win32/winheaders.h"

namespace programwindows
{

// The program's main window (a top-level window with an action bar, titled
// "Tallivar ...") when owner is null, else a visible dialog or message box
// that owner owns; null when there is none.
HWND Find(HWND owner);

// The first window Find(owner) finds within waitMs; null if none came.
HWND WaitFor(HWND owner, int waitMs);

// Presses OK on every message the main window shows (saying so on the
// standard error) until it has shown none and taken input for a second;
// false when that does not come within waitMs.
bool AnswerStartUpMessages(HWND frame, int waitMs);

// The static text of a message box, as UTF-16.
void MessageText(HWND box, wchar_t *text, int size);

} // namespace programwindows
