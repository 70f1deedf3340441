// The Windows calls of the file services, each through the fault counter
// of platform/system/syscalls.h.
//
// Every wrapper first asks Intercept(): with nothing armed, one test of a
// flag. When counting, each call is numbered and named (by the operation's
// POSIX name, "open", "write", "rename" ..., as on every backend), and the
// armed one fails with the Windows error code that matches the POSIX error
// number the test gave (ENOSPC a full disk, EIO a read or write fault,
// EACCES access denied ...), writes half its bytes and leaves the next write
// to find the disk full, or ends the process (a crash). A file call that
// went through is also shown to the trace a test may set (wsys::trace, null
// in the program: one more test of a pointer).
#include "platform/system/faultcounter.h"
#include "platform/system/win32/winheaders.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{

// What LastError() returns: set by Intercept() for an injected fault and by Failed() for a real
// one. Success does not clear it, so it has meaning only after a wrapper has reported failure.
DWORD lastError = 0;

// Turns the errno value of an injected fault into the Windows code a real failure would leave, so
// callers handle both the same way: ENOSPC becomes ERROR_DISK_FULL, which FromWin32 then maps as
// usual.
DWORD ErrorFor(int err, bool isWrite, const char *name)
{
    switch (err) {
    case ENOSPC:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EIO:
        // EIO depends on the call: a write gives a write fault, "read" a read fault, and anything
        // else, such as "fsync", a general failure. The std::string compares the characters; == on
        // the bare pointers would compare addresses.
        return isWrite                       ? ERROR_WRITE_FAULT
               : std::string(name) == "read" ? ERROR_READ_FAULT
                                             : ERROR_GEN_FAILURE;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EAGAIN:
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOTSUP:
    case ENOSYS:
    case EMLINK:
        return ERROR_NOT_SUPPORTED;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace

namespace syscall_faults::counter
{

// TerminateProcess runs no destructors, exit handlers or library detach code, so buffered data is
// lost as in a real crash.
void EndThisProcess()
{
    TerminateProcess(GetCurrentProcess(), 9);
    ExitProcess(9); // not reached
}

} // namespace syscall_faults::counter

namespace wsys
{

bool Intercept(const char *name, bool isWrite, bool *shortWrite)
{
    int err = 0;
    switch (syscall_faults::counter::Intercept(name, &err, isWrite)) {
    case syscall_faults::counter::Fate::Run:
        return true;
    case syscall_faults::counter::Fate::Short:
        // Only a caller that passes shortWrite can play a short write, and it must then shorten
        // the call itself. For the others the fault becomes a full disk.
        if (shortWrite) {
            *shortWrite = true;
            return true;
        }
        err = ENOSPC;
        break;
    case syscall_faults::counter::Fate::Fail:
        break;
    }
    lastError = ErrorFor(err, isWrite, name);
    return false;
}

// Must directly follow the call that failed, since another Windows call may overwrite
// GetLastError(). It returns false so that a wrapper can end with "return Failed()".
bool Failed()
{
    lastError = GetLastError();
    return false;
}

std::uint32_t LastError()
{
    return lastError;
}

// The wrappers test this pointer before they build a Traced, and the Trace helpers below call it
// untested. The names and bytes in a Traced are pointers to the wrapper's arguments, so a trace
// that keeps them must copy them.
void (*trace)(const Traced &call) = nullptr;

namespace
{

// The position of a file handle, for the trace; 0 when Windows cannot say.
std::uint64_t Position(HANDLE h)
{
    // A move of zero bytes from the current position reports the position without changing it.
    LARGE_INTEGER zero, now;
    zero.QuadPart = 0;
    return ::SetFilePointerEx(h, zero, &now, FILE_CURRENT) ? static_cast<std::uint64_t>(now.QuadPart) : 0;
}

void TraceOpen(HANDLE h, const std::wstring &name, bool created, bool folder)
{
    Traced call;
    call.call = "open";
    call.handle = h;
    call.name = &name;
    call.created = created;
    call.folder = folder;
    trace(call);
}

void TraceHandle(const char *name, HANDLE h, std::uint64_t at = 0)
{
    Traced call;
    call.call = name;
    call.handle = h;
    call.at = at;
    trace(call);
}

void TraceNames(const char *name, const std::wstring &first, const std::wstring *second, bool writeThrough)
{
    Traced call;
    call.call = name;
    call.name = &first;
    call.to = second;
    call.writeThrough = writeThrough;
    trace(call);
}

} // namespace

Handle InvalidHandle()
{
    return INVALID_HANDLE_VALUE;
}

// Opens or creates a file as `how` says. On failure the result is INVALID_HANDLE_VALUE, not null,
// and LastError() holds the reason.
Handle OpenName(const std::wstring &name, bool read, bool write, bool denyWrite, Create how, bool noFollow,
                bool *created)
{
    // Set before the fault check, so an open that fails for either reason still leaves *created
    // defined.
    if (created)
        *created = false;
    if (!Intercept("open", false))
        return INVALID_HANDLE_VALUE;
    DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    // Others may always read, and rename or delete the name (as on POSIX,
    // where a rewrite renames a new file over a name that is open).
    DWORD share = FILE_SHARE_READ | FILE_SHARE_DELETE | (denyWrite ? 0 : FILE_SHARE_WRITE);
    DWORD disposition = how == Create::OpenExisting ? OPEN_EXISTING
                        : how == Create::OpenAlways ? OPEN_ALWAYS
                                                    : CREATE_NEW;
    // With noFollow a symbolic link is itself opened instead of the file it points to.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = ::CreateFileW(name.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Failed();
        return h;
    }
    // After a successful OPEN_ALWAYS, only GetLastError() tells whether the file was there before,
    // so it has to be read before any other Windows call. CREATE_NEW succeeds only by making the
    // file.
    const bool made =
        how == Create::CreateNew || (how == Create::OpenAlways && GetLastError() != ERROR_ALREADY_EXISTS);
    if (created)
        *created = made;
    if (trace)
        TraceOpen(h, name, made, false);
    return h;
}

bool CloseHandle(Handle h)
{
    // A failed close still releases the handle.
    bool run = Intercept("close", false);
    // The real close runs even when a fault is injected; otherwise each injected failure would
    // leak a handle and keep the file held. The injected error is then the one reported, whatever
    // the real close returned.
    BOOL ok = ::CloseHandle(h);
    if (trace)
        TraceHandle("close", h);
    if (!run)
        return false;
    return ok ? true : Failed();
}

// End of file is a success with *got at 0, which is how a reading loop knows to stop; false means
// a real or injected failure.
bool ReadFile(Handle h, void *to, std::uint32_t n, std::uint32_t *got)
{
    *got = 0;
    if (!Intercept("read", false))
        return false;
    DWORD done = 0;
    if (!::ReadFile(h, to, n, &done, nullptr))
        return Failed();
    *got = done;
    return true;
}

// True does not mean that all n bytes went: the caller must compare *put with n and write the rest
// itself.
bool WriteFile(Handle h, const void *from, std::uint32_t n, std::uint32_t *put)
{
    *put = 0;
    bool shortWrite = false;
    if (!Intercept("write", true, &shortWrite))
        return false;
    DWORD done = 0;
    // Taken before the write, which moves the position; the trace needs the offset where the bytes
    // began. Without a trace the extra call is spared.
    const std::uint64_t at = trace ? Position(h) : 0;
    // An injected short write of 4096 bytes puts 2048 and still returns true; one of a single byte
    // puts 0.
    if (!::WriteFile(h, from, shortWrite ? n / 2 : n, &done, nullptr))
        return Failed();
    *put = done;
    if (trace && done > 0) {
        Traced call;
        call.call = "write";
        call.handle = h;
        call.at = at;
        call.bytes = from;
        call.count = done;
        trace(call);
    }
    return true;
}

bool SetFilePointer(Handle h, std::int64_t distance, int method, std::int64_t *position)
{
    if (!Intercept("lseek", false))
        return false;
    LARGE_INTEGER move, now;
    move.QuadPart = distance;
    // 0 counts from the start and 1 from the current position; every other value counts from the
    // end.
    DWORD how = method == 0 ? FILE_BEGIN : method == 1 ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(h, move, &now, how))
        return Failed();
    if (position)
        *position = now.QuadPart;
    return true;
}

// Cuts or extends the file at its current position, so the caller seeks first. The position does
// not move, and the one given to the trace is therefore the new size.
bool SetEndOfFile(Handle h)
{
    if (!Intercept("ftruncate", false))
        return false;
    if (!::SetEndOfFile(h))
        return Failed();
    if (trace)
        TraceHandle("ftruncate", h, Position(h));
    return true;
}

bool FlushFileBuffers(Handle h)
{
    if (!Intercept("fsync", false))
        return false;
    // With skipFlushes set the costly real flush is left out, but the call is still counted and
    // traced, so call numbers stay the same.
    if (!syscall_faults::counter::skipFlushes && !::FlushFileBuffers(h))
        return Failed();
    if (trace)
        TraceHandle("fsync", h);
    return true;
}

namespace
{

// Writes year, month, day, hour, minute and second in local time, in that order. If a conversion
// fails, out keeps the values it had.
void BreakDown(const FILETIME &utc, int out[6])
{
    SYSTEMTIME u = {}, local = {};
    if (!FileTimeToSystemTime(&utc, &u) || !SystemTimeToTzSpecificLocalTime(nullptr, &u, &local))
        return;
    const int parts[6] = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
    for (int i = 0; i < 6; ++i)
        out[i] = parts[i];
}

void FillFromAttributes(DWORD attributes, Info *info)
{
    info->directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
    info->readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    info->reparsePoint = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
}

} // namespace

// Describes an open handle. *info is reset first, so fields not reached on an early return hold
// their initial values.
bool QueryHandle(Handle h, Info *info)
{
    *info = Info();
    if (!Intercept("fstat", false))
        return false;
    BY_HANDLE_FILE_INFORMATION fi = {};
    DWORD type = GetFileType(h);
    // FILE_TYPE_UNKNOWN is returned both for a failure and for a handle whose type really is
    // unknown; only the last error tells them apart.
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR)
        return Failed();
    info->disk = type == FILE_TYPE_DISK;
    // A pipe or console has no size, times or index to ask for, so the answer is a success with
    // disk false.
    if (!info->disk)
        return true;
    if (!GetFileInformationByHandle(h, &fi))
        return Failed();
    FillFromAttributes(fi.dwFileAttributes, info);
    // Windows gives the size in two 32-bit halves: high 1 and low 5 make 4294967301. The cast
    // comes before the shift, which would otherwise be done in 32 bits.
    info->size = (static_cast<std::uint64_t>(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow;
    FILE_STANDARD_INFO standard = {};
    // The space on disk can differ from the size, as for sparse or compressed files. If it cannot
    // be had, the size stands in and the query still succeeds.
    info->allocated = GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard)
                          ? static_cast<std::uint64_t>(standard.AllocationSize.QuadPart)
                          : info->size;
    BreakDown(fi.ftCreationTime, info->creation);
    BreakDown(fi.ftLastAccessTime, info->access);
    BreakDown(fi.ftLastWriteTime, info->write);
    // Volume and index together identify the file whatever name it was opened by, so two handles
    // can be compared for being the same file.
    info->volume = fi.dwVolumeSerialNumber;
    info->index = (static_cast<std::uint64_t>(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
    return true;
}

// Asks by name without opening a handle. The call gives no volume or index, so those keep their
// initial values, and for a symbolic link it describes the link, not its target.
bool QueryPath(const std::wstring &name, Info *info)
{
    *info = Info();
    if (!Intercept("stat", false))
        return false;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data))
        return Failed();
    info->disk = true;
    FillFromAttributes(data.dwFileAttributes, info);
    info->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // This query does not tell the allocated space, so the size is used for it.
    info->allocated = info->size;
    BreakDown(data.ftCreationTime, info->creation);
    BreakDown(data.ftLastAccessTime, info->access);
    BreakDown(data.ftLastWriteTime, info->write);
    return true;
}

bool SetReadOnly(Handle h, bool readOnly)
{
    if (!Intercept("fchmod", false))
        return false;
    // The structure also carries the file's times. Reading it first lets the write below hand back
    // the existing times with the changed attributes.
    FILE_BASIC_INFO basic = {};
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        return Failed();
    DWORD attributes = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (readOnly)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (attributes == basic.FileAttributes)
        return true;
    // Windows takes attributes of 0 as "leave unchanged", so clearing the only bit must be written
    // as NORMAL: 0x01 becomes 0, which is sent as 0x80. With 0x21 the result is 0x20 and is sent
    // as it is.
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) ? true : Failed();
}

bool RemoveName(const std::wstring &name)
{
    if (!Intercept("unlink", false))
        return false;
    if (!::DeleteFileW(name.c_str()))
        return Failed();
    if (trace)
        TraceNames("unlink", name, nullptr, false);
    return true;
}

bool RenameName(const std::wstring &from, const std::wstring &to, bool replace)
{
    if (!Intercept("rename", false))
        return false;
    // Write-through makes the call return only once the move is on disk. Copying is not allowed,
    // so a move to another volume fails instead of becoming a copy; without `replace` an existing
    // target is a failure too.
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(from.c_str(), to.c_str(), flags))
        return Failed();
    if (trace)
        TraceNames("rename", from, &to, true);
    return true;
}

// `name` is the new link and `existing` the file it is made for, the order of CreateHardLinkW. The
// trace gets them in the same order.
bool LinkName(const std::wstring &name, const std::wstring &existing)
{
    if (!Intercept("link", false))
        return false;
    if (!::CreateHardLinkW(name.c_str(), existing.c_str(), nullptr))
        return Failed();
    if (trace)
        TraceNames("link", name, &existing, false);
    return true;
}

namespace
{

// Renames the file `from` to `to` through a handle opened for deletion with
// the sharing `share` (a failed open is a failed rename). FILE_RENAME_INFO
// with its name after it; FileRenameInfoEx (22) takes flags where
// FileRenameInfo (3) takes a BOOLEAN in the same place, so flags 0 is "do
// not replace" for both.
bool RenameThroughHandle(const std::wstring &from, const std::wstring &to, DWORD share, int infoClass,
                         DWORD flags)
{
    HANDLE h = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, share, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Failed();
    // The structure already has room for one character of the name, so this is slightly more than
    // needed, with space for the terminating null.
    const size_t bytes = sizeof(FILE_RENAME_INFO) + (to.size() + 1) * sizeof(wchar_t);
    std::vector<unsigned char> buffer(bytes);
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    info->Flags = flags;
    info->RootDirectory = nullptr;
    // Counted in bytes and without the terminating null: a name of 5 characters gives 10.
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    std::copy(to.begin(), to.end(), info->FileName);
    info->FileName[to.size()] = 0;
    BOOL ok = SetFileInformationByHandle(h, static_cast<FILE_INFO_BY_HANDLE_CLASS>(infoClass), info,
                                         static_cast<DWORD>(bytes));
    // The error is recorded before the handle is closed, because the close could change it.
    if (!ok)
        Failed();
    ::CloseHandle(h);
    if (ok && trace)
        TraceNames("rename", from, &to, false);
    return ok;
}

} // namespace

// With POSIX semantics the name `to` passes to the new file at once, while handles open on the
// replaced file go on reading the old one. A system or file system that does not support class 22
// makes this return false.
bool RenameOverOpenFile(const std::wstring &from, const std::wstring &to)
{
    if (!Intercept("rename", false))
        return false;
    return RenameThroughHandle(from, to, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 22,
                               FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS);
}

// Flags 0 also make the rename fail if `to` already exists, so nothing is overwritten.
bool RenameIfUnheld(const std::wstring &from, const std::wstring &to)
{
    if (!Intercept("rename", false))
        return false;
    // Sharing nothing: the open fails while any handle, in any process, has
    // the file, and keeps every other open out until the rename is done.
    return RenameThroughHandle(from, to, 0, FileRenameInfo, 0);
}

Handle OpenForQuery(const std::wstring &name, bool forDeletion)
{
    if (!Intercept("open", false))
        return INVALID_HANDLE_VALUE;
    // Access 0 allows only questions about the file, so the open succeeds even where another
    // program denies reading. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    HANDLE h = ::CreateFileW(name.c_str(), forDeletion ? DELETE : 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Failed();
    return h;
}

Handle OpenFolderForFlush(const std::wstring &name)
{
    if (!Intercept("open", false))
        return INVALID_HANDLE_VALUE;
    // FlushFileBuffers demands write access, so the folder is opened with GENERIC_WRITE though
    // nothing is written to it.
    HANDLE h =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Failed();
    else if (trace)
        TraceOpen(h, name, false, true);
    return h;
}

void Sleep(std::uint32_t ms)
{
    ::Sleep(ms);
}

// Not counted by Intercept(), so reading the clock does not shift the numbers of the file calls.
void GetLocalTime(LocalTime *now)
{
    SYSTEMTIME st = {};
    ::GetLocalTime(&st);
    *now = {st.wYear,   st.wMonth,        st.wDay, st.wDayOfWeek, st.wHour, st.wMinute,
            st.wSecond, st.wMilliseconds, 0};
    TIME_ZONE_INFORMATION tz = {};
    DWORD which = GetTimeZoneInformation(&tz);
    // Minutes to add to local time to get UTC. One hour east of Greenwich, Bias is -60; in summer
    // DaylightBias adds another -60, giving -120. Where the zone has no daylight saving, only Bias
    // counts.
    now->biasMinutes =
        static_cast<int>(tz.Bias) + (which == TIME_ZONE_ID_DAYLIGHT   ? static_cast<int>(tz.DaylightBias)
                                     : which == TIME_ZONE_ID_STANDARD ? static_cast<int>(tz.StandardBias)
                                                                      : 0);
}

// Null when the library cannot be loaded. This and LibraryAddress go round both Intercept() and
// Failed(), so LastError() does not tell why.
void *OpenLibrary(const std::wstring &name)
{
    return LoadLibraryW(name.c_str());
}

// Null when the library does not export the name. The caller must cast the result to the
// function's exact type, calling convention included.
void *LibraryAddress(void *module, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}

// Addresses got from LibraryAddress must not be called afterwards, as the library may be unloaded.
void CloseLibrary(void *module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

} // namespace wsys
