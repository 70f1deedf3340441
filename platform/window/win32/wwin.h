// The Windows headers, included the one way the window backend includes
// them: Unicode, lean, no min/max macros, the Windows 7 API (newer calls,
// such as the per-monitor DPI ones, are looked up at run time). Files that
// include this never include pm.h: they speak wnative.h.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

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
