// The Windows headers as the window backend's w*.cpp files include them
// (winapi.h, and the common controls). Files that include this never
// include pm.h: they speak wnative.h.
#pragma once

#include "platform/system/win32/winapi.h"

#include <commctrl.h>

#include "platform/window/win32/wnative.h"

namespace wn
{

inline HWND W(Native n)
{
    return static_cast<HWND>(n);
}
inline Native N(HWND h)
{
    return static_cast<Native>(h);
}

// The module instance of the program.
HINSTANCE Instance();
// WM_SETCURSOR of our windows: while the wait pointer is asked for, it
// stays whatever window the mouse crosses (true: the message is handled).
bool KeepWaitPointer();
// Makes a list box show the row its thumb is dragged to past the 16 bits
// of WM_VSCROLL (wcontrols.cpp).
void TrackThumbInFull(HWND list);

} // namespace wn
