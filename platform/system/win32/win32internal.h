// Helpers shared by the dos.h side of the Win32 backend; private to it.
#pragma once

#include "platform/system/dosinternal.h"
#include "platform/system/win32/wsys.h"

#include <optional>
#include <string>
#include <vector>

namespace dosinternal
{

// The result code for a Windows error code. `writing` tells a write fault
// from a read fault where Windows gives one code for both.
APIRET FromWin32(std::uint32_t error, bool writing = false);

// The result code of the last failed wsys call.
APIRET LastResult(bool writing = false);

// A name as Windows takes it: UTF-16, or ERROR_FILE_NOT_FOUND for bytes
// that are not UTF-8 (no such file can exist).
APIRET WideName(PCSZ name, std::wstring *wide);

// Opens name for reading, sharing with everyone; it must be a regular file.
// Returns the handle, or wsys::InvalidHandle() with *rc set.
wsys::Handle OpenRegularForReading(const std::wstring &name, APIRET *rc);

// The names a file held open is moved aside to while its new version takes
// its place (DosReplace): "<name>~", then "<name>~1" ... "<name>~9".
constexpr int kAsideNames = 10;
std::wstring AsideName(const std::wstring &name, int n);

// Whether `name` is missing only for the instant of such a replace: one of
// its aside names exists.
bool ReplaceInFlight(const std::wstring &name);

// Puts back under `name` (which is missing) an aside name that no handle
// has open, left by a program that ended between a replace's two renames;
// true when it did. One still held is a replace in flight and stays.
bool PutBackAside(const std::wstring &name);

// Whether one of this process's own handles has the file `name` open.
bool HeldByThisProcess(const std::wstring &name);

// Writes all n bytes: NO_ERROR, or why not. A file that takes nothing on two
// tries in a row is full (ERROR_DISK_FULL). *written (may be null) is the
// number of bytes that went.
APIRET WriteAll(wsys::Handle h, const void *bytes, size_t n, size_t *written = nullptr);

// Waits a short while, for the bounded retries of shares and renames:
// false once `deadlineMs` (from a first call with waitedMs 0) has passed.
bool PauseBeforeRetry(std::uint32_t *waitedMs, std::uint32_t deadlineMs);

// The bounded wait of one open for a share another program holds: its
// pauses are PauseBeforeRetry's, and from the first of them to the end of
// the open the window layer's wait hook keeps the windows painted (a modal
// wait, as for a child program), so a file held for its two seconds never
// freezes the window.
class ShareWait
{
  public:
    bool Pause(std::uint32_t deadlineMs)
    {
        if (waitedMs_ >= deadlineMs)
            return false;
        if (!scope_)
            scope_.emplace();
        scope_->Step();
        return PauseBeforeRetry(&waitedMs_, deadlineMs);
    }

  private:
    std::uint32_t waitedMs_ = 0;
    std::optional<WaitScope> scope_;
};

// The command line CreateProcessW gets for argv: each argument quoted by
// the rules the C runtime reads a command line back with.
std::wstring CommandLine(const std::vector<std::wstring> &argv);

// How long an open waits for a share held by someone else, and a rename
// for a file that another program holds open.
constexpr std::uint32_t kShareWaitMs = 2000;

} // namespace dosinternal
