// The Windows headers, included the one way every Win32 file of the
// platform includes them (the system services, the window backend, the
// test driver's part): Unicode, lean, no min/max macros, the Windows 7 API
// (newer calls, such as the per-monitor DPI ones, are looked up at run
// time). The Windows headers name their own ULONG, BOOL, HWND and WM_*
// other than the contracts do, so a file that includes this never includes
// dos.h or pm.h.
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
