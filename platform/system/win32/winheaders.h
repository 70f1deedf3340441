// The Windows headers as this backend's w*.cpp files include them
// (winapi.h), with the fault counter's calls. Files that include this never
// include dos.h (see wsys.h).
#pragma once

#include "platform/system/win32/winapi.h"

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
