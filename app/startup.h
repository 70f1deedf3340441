// Start-up, the message loop and teardown.
#pragma once

#include "platform/window/pm.h"

// Runs the program: start-up, the message loop until WM_QUIT, teardown.
// Returns the exit status: 1 after a normal end, 0 when the window class
// or the main frame cannot be made.
int RunTallivar();

// Makes the user's data folder the working directory, made on first use
// (DosEnterDataFolder), before anything is opened. When it cannot, says why
// in a message box and returns false.
bool EnterDataFolder();

// The three stages of RunTallivar. StartUp is false when the window class
// or the frame cannot be made (nothing to tear down then).
bool StartUp();
void RunMessageLoop();
void TearDown();

// Create and destroy the help instance, reporting failures with messages
// 9513 and 9514; helpAvailable is 1 only when all went well.
void CreateHelp();
void DestroyHelp();
