// The Windows headers, included the one way this backend includes them:
// Unicode, lean, no min/max macros, the Windows 7 API. Files that include
// this never include dos.h (see wsys.h).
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

#include "platform/system/win32/wsys.h"

namespace wsys
{

// Decides whether the call named `name` runs (true) or fails with an
// injected fault (false, with LastError() set). A ShortWrite fault is
// played by the write wrapper itself: *shortWrite is set and the call runs
// with half its bytes. Counting and faults as platform/system/syscalls.h.
bool Intercept(const char *name, bool isWrite, bool *shortWrite = nullptr);

// Records a failure of a real call: LastError() is GetLastError().
bool Failed();

} // namespace wsys
