// Inside the GUI test driver: what each backend's part (qt/, win32/) gives
// the driver's portable files (driverhooks.cpp, driverstate.cpp), and the
// calls of testdriver.h it defines, which act as a user of its toolkit or
// read what the toolkit shows. The portable files define the rest of
// testdriver.h over the window layer's table and test hooks.
#pragma once

#include "platform/testdriver/driverstate.h"

namespace pmtest
{

// What a backend's part forgets besides the shared state when a test
// resets the driver (menus left open ...).
void ResetBackend();
// A frame is about to end (its WM_DESTROY): what a backend's part must do
// first (the Win32 one closes a pull-down left open).
void FrameEnding(HWND frame);

} // namespace pmtest

// The calls of testdriver.h a backend's part defines:
//   acting (testdriver.cpp): Click, Type, TypeKeys, Key, KeyToWindow, Paste,
//     SelectItem, DoubleClickItem, ChooseMenuItem, AltKey, TypeInMenu, Flush;
//   reading (testdriver.cpp): Text, ItemCount, ItemText, SelectedItem,
//     FocusId, StatusBarText, AccessibleName, AccessibleDescription,
//     AccessibleRole, Grab;
//   looks and the help window (looks.cpp): After, TextWidth, WindowWidth,
//     MenuTextWidth, MenuOpen, LowestInkOfMenuItem, LookOfList, ReadPicture,
//     HelpWindow, KeyInHelp, ClickHelpBack, LiveToolkitObjects,
//     DeleteEndedWindows.
