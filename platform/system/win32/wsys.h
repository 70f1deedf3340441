// The Windows calls of the Win32 backend, in plain C++ types.
//
// The Windows headers name their own ULONG, BOOL, HFILE and ERROR_* with
// other types and as macros, so no file includes both them and dos.h. The
// files of this backend that speak dos.h (dosfile.cpp, dospath.cpp ...)
// call these wrappers; the files that speak Windows (wsys.cpp,
// wprocess.cpp, wmedia.cpp) implement them. Each wrapper is one Windows
// call (or a short fixed sequence), counted and open to the faults that
// platform/system/syscalls.h arms, so a test can make any step fail. A
// failed call returns false (or an invalid handle) and leaves its Windows
// error code in LastError().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/win32/utf16.h"

namespace wsys
{

using Handle = void *;
// INVALID_HANDLE_VALUE.
Handle InvalidHandle();

// The Windows error code of the last failed wrapper (GetLastError, or the
// code of an injected fault).
std::uint32_t LastError();

// Windows error codes the callers tell apart; the common ones share their
// numbers with the platform's result codes.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorSharingViolation = 32;
constexpr std::uint32_t kErrorLockViolation = 33;
constexpr std::uint32_t kErrorHandleDiskFull = 39;
constexpr std::uint32_t kErrorNotSupported = 50;
constexpr std::uint32_t kErrorFileExists = 80;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorDiskFull = 112;
constexpr std::uint32_t kErrorInvalidName = 123;
constexpr std::uint32_t kErrorNegativeSeek = 131;
constexpr std::uint32_t kErrorAlreadyExists = 183;
constexpr std::uint32_t kErrorDirectory = 267;
constexpr std::uint32_t kErrorNoSuchPrinter = 1801;

// ---- files --------------------------------------------------------------
enum class Create {
    OpenExisting, // OPEN_EXISTING
    OpenAlways,   // OPEN_ALWAYS
    CreateNew,    // CREATE_NEW
};
// CreateFileW. read/write: the access asked for. Others may always read and
// delete or rename; denyWrite keeps other writers out. noFollow opens a
// reparse point (a symbolic link, a junction) itself instead of what it
// points to. *created tells whether the file was made by this call.
Handle OpenName(const std::wstring &name, bool read, bool write, bool denyWrite, Create how, bool noFollow,
                bool *created);
bool CloseHandle(Handle h);
bool ReadFile(Handle h, void *to, std::uint32_t n, std::uint32_t *got);
bool WriteFile(Handle h, const void *from, std::uint32_t n, std::uint32_t *put);
// SetFilePointerEx; method 0 from the start, 1 from here, 2 from the end.
bool SetFilePointer(Handle h, std::int64_t distance, int method, std::int64_t *position);
bool SetEndOfFile(Handle h);
bool FlushFileBuffers(Handle h);

// What the file system says of a file.
struct Info {
    bool disk = false;      // a file on a disk (not a pipe, console or device)
    bool directory = false; // a folder
    bool readOnly = false;
    bool reparsePoint = false; // a symbolic link, junction or other reparse point
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    // Local times, broken down: year, month, day, hour, minute, second.
    int creation[6] = {}, access[6] = {}, write[6] = {};
    std::uint32_t volume = 0; // with index: which file it is
    std::uint64_t index = 0;
};
// Opens a name for no access at all (to ask which file it is), sharing
// everything, so that it succeeds whoever holds the file; or, with
// forDeletion, for the right to delete it, which fails while another handle
// has it open without sharing its deletion.
Handle OpenForQuery(const std::wstring &name, bool forDeletion = false);
// Opens a folder for writing (FILE_FLAG_BACKUP_SEMANTICS, sharing
// everything), which is what FlushFileBuffers needs to write the folder's
// entries to the disk.
Handle OpenFolderForFlush(const std::wstring &name);
// GetFileType and GetFileInformationByHandle (and the allocation size).
bool QueryHandle(Handle h, Info *info);
// The information of a name without opening it for data (the name itself
// when it is a reparse point).
bool QueryPath(const std::wstring &name, Info *info);
// Sets or clears the read-only attribute of an open file.
bool SetReadOnly(Handle h, bool readOnly);

bool RemoveName(const std::wstring &name);
// MoveFileExW with MOVEFILE_WRITE_THROUGH, and MOVEFILE_REPLACE_EXISTING
// when replace.
bool RenameName(const std::wstring &from, const std::wstring &to, bool replace);
bool LinkName(const std::wstring &name, const std::wstring &existing);
// Renames from to `to`, replacing `to` even while it is open (with deletion
// shared), in one step: the POSIX rename semantics of Windows 10's NTFS.
// false with kErrorInvalidParameter or kErrorNotSupported where the file
// system or Windows has no such rename.
bool RenameOverOpenFile(const std::wstring &from, const std::wstring &to);

// Renames from to `to` (which must not exist), but only while no handle
// anywhere has from open: false with kErrorSharingViolation while one does.
bool RenameIfUnheld(const std::wstring &from, const std::wstring &to);

// ---- a trace of the file calls, for tests -----------------------------------
// What a file call that went through did, with the arguments that matter to
// a test following the files' changes (the crash-state explorer of the
// tests): only these calls are traced, each after it succeeded.
struct Traced {
    // "open" (OpenName, OpenFolderForFlush), "close", "write", "ftruncate"
    // (SetEndOfFile), "fsync" (FlushFileBuffers of a file or a folder),
    // "rename" (RenameName, RenameOverOpenFile, RenameIfUnheld), "link",
    // "unlink".
    const char *call = "";
    Handle handle = nullptr;            // open, close, write, ftruncate, fsync
    const std::wstring *name = nullptr; // open; rename: from; link: the new name; unlink
    const std::wstring *to = nullptr;   // rename: the new name; link: the existing file
    std::uint64_t at = 0;               // write: the offset; ftruncate: the new length
    const void *bytes = nullptr;        // write: what was written
    std::uint32_t count = 0;            // write: how many bytes
    bool created = false;               // open: the file was made by this call
    bool folder = false;                // open: a folder, for its flush
    bool writeThrough = false;          // rename: on the disk when it returned (MOVEFILE_WRITE_THROUGH)
};
// Null in the program: a test sets it to follow the file calls, as the
// POSIX backend's tests replace entries of its system-call table.
extern void (*trace)(const Traced &call);

void Sleep(std::uint32_t ms);

// ---- folders ----------------------------------------------------------------
// The user's Documents folder, as the shell knows it (SHGetKnownFolderPath,
// made if missing).
bool DocumentsFolder(std::wstring *folder);
// CreateDirectoryW: a new folder (kErrorAlreadyExists when the name is
// taken, by a folder or anything else).
bool MakeFolder(const std::wstring &name);
// SetCurrentDirectoryW (kErrorDirectory when the name is not a folder's).
bool SetWorkingFolder(const std::wstring &name);

// ---- the command line's answers ----------------------------------------------
// Writes UTF-8 text to standard output (stream 1) or standard error (2): to
// a file or pipe it is redirected to, as it is; to a console as UTF-16. A
// program with windows has no console: the parent process's is attached on
// the first call. false (kErrorInvalidHandle) when there is neither.
constexpr std::uint32_t kErrorInvalidHandle = 6;
bool PutText(int stream, const std::string &utf8);
// GetCurrentDirectoryW.
bool WorkingFolder(std::wstring *folder);

// ---- the clock ----------------------------------------------------------
struct LocalTime {
    int year, month, day, weekday, hour, minute, second, milliseconds;
    int biasMinutes; // minutes west of Greenwich, daylight saving included
};
void GetLocalTime(LocalTime *now);

// ---- child programs -------------------------------------------------------
struct Process {
    Handle process = nullptr;
    Handle job = nullptr;
};
// The full name of a program found as CreateProcessW would find it (the
// program's folder, the working directory, the system folders, PATH; ".exe"
// added when the name has no extension); "" when there is none.
std::wstring FindProgram(const std::wstring &name);
// The folder of this process's own executable, without a final separator;
// "" when Windows cannot say.
std::wstring ProgramFolder();
// Starts `program` with the command line `commandLine` (already quoted) in
// a job object of its own that ends with its last handle, so everything it
// starts can be ended with it. env: a UTF-16 environment block, or empty for
// this process's own.
bool StartProcess(const std::wstring &program, const std::wstring &commandLine, const std::wstring &env,
                  Process *child);
enum class Ended { Yes, No, Unknown };
// Waits up to ms for the child to end.
Ended WaitProcess(const Process &child, std::uint32_t ms);
// Ends the child and every process in its job.
void EndProcessTree(const Process &child);
// The child's exit code (after it ended).
std::uint32_t ExitCode(const Process &child);
void CloseProcess(Process *child);

// ---- printing and sound ---------------------------------------------------
// The print program's (tallivar-print.exe, wprintjob.cpp) only: a print job
// on the default printer, in a fixed-pitch font: lines end at
// LF (a CR is dropped), a form feed ends the page. StartPrint gives null
// (with LastError()) when there is no default printer or it cannot start.
struct PrintJob;
PrintJob *StartPrint(const std::wstring &document);
// Lays out more text; false when the printing failed.
bool PrintMore(PrintJob *job, const std::wstring &text);
// Ends the job: sends it to the printer when complete, else abandons it.
// Frees the job; false when the printing failed.
bool EndPrint(PrintJob *job, bool complete);

// Starts playing a WAV file (asynchronously); StopSound ends it.
bool PlaySoundFile(const std::wstring &name);
void StopSound();

// ---- libraries --------------------------------------------------------------
// LoadLibraryW (null when there is none), GetProcAddress, FreeLibrary.
void *OpenLibrary(const std::wstring &name);
void *LibraryAddress(void *module, const char *name);
void CloseLibrary(void *module);

} // namespace wsys
