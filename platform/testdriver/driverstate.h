// Inside the GUI test driver: what every backend's part shares, the
// scripts waiting for dialogs, the answers and log of message boxes, the
// failures found and the message spy (driverstate.cpp). The window layer's
// hooks (driverhooks.cpp, InstallHooks) call the functions below; what a
// backend's part gives is in backend.h.
#pragma once

#include <string>

#include "platform/testdriver/testdriver.h"

namespace pmtest
{

// Puts the driver's hooks into the window layer (once; driverhooks.cpp).
void InstallHooks();
// Records a failure the driver found and hands it to the failure handler.
void Fail(const std::string &what);

namespace core
{
// Runs the next script, if any, on a dialog shown and active.
void DialogShown(HWND dialog);
// How long a dialog may stay open after its script (ms; 0: for ever).
int DialogTimeout();
// A dialog nobody ended was ended with DID_CANCEL.
void DialogAbandoned(const std::string &title);
// Logs a message box and answers it (a queued answer, else OK or Yes).
ULONG AnswerMessageBox(const MessageBoxRecord &box);
// Sees a message delivered to a window procedure (the spy, the test's hook).
void MessageDelivered(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Forgets scripts, answers, the log, the hook, the spy and the timeout.
void Reset();
} // namespace core

} // namespace pmtest
