// File, date and process services.
//
// The program reaches files and child programs only through these calls,
// which keep the names and the calling shapes of the old platform's base
// services. Underneath they are POSIX descriptors; names are relative to the
// working directory.
//
// Share modes: a handle opened with OPEN_SHARE_DENYWRITE holds an
// open-file-description lock on the whole file (a write lock for a writing
// handle, a read lock for a reading one), so two writers never interleave.
// A lock held by another process is waited for a short, bounded time (about
// two seconds) before the open fails with ERROR_SHARING_VIOLATION. A handle
// that waited re-checks that the name still refers to the file it locked,
// and opens the name again if a rewrite has put a new file in its place.
// OPEN_SHARE_DENYNONE takes no lock.
//
// Only regular files are opened: every open is made without blocking, and a
// name that holds a pipe, a device, a socket or a folder fails with
// ERROR_NOT_REGULAR_FILE instead of waiting for a writer or a device. The new
// file form never writes into what the name held: see DosOpen.
//
// Every system call goes through one table (platform/system/syscalls.h) so that
// tests can make any of them fail.
#pragma once

#include "platform/system/os2def.h"

// ---- result codes -------------------------------------------------------
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_WRITE_FAULT = 29;
constexpr APIRET ERROR_READ_FAULT = 30;
constexpr APIRET ERROR_SHARING_VIOLATION = 32;
constexpr APIRET ERROR_FILE_EXISTS = 80;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_FILE_NOT_COMPLETE = 113; // a write stopped short
constexpr APIRET ERROR_NOT_SUPPORTED = 50;
constexpr APIRET ERROR_BAD_COMMAND = 22;
constexpr APIRET ERROR_GEN_FAILURE = 31;
constexpr APIRET ERROR_BAD_FORMAT = 11;            // a child program that cannot be run
constexpr APIRET ERROR_NOT_SAME_DEVICE = 17;       // a move between file systems
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206; // a name too long
constexpr APIRET ERROR_WRITE_PROTECT = 19;         // the file system is read-only
constexpr APIRET ERROR_NOT_REGULAR_FILE = 1100;    // a pipe, device, socket or folder, not a file

// A short text for a result code, for the messages the program shows
// ("the disk is full", "access is denied", "the disk is read-only" ...),
// written to follow "<file name>: ". Never null.
PCSZ DosErrorText(APIRET rc);

// ---- DosOpen ------------------------------------------------------------
// fsOpenFlags
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;
// fsOpenMode
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
// ulAttribute
constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;  // attrFile: the owner may not write it
constexpr ULONG FILE_DIRECTORY = 0x0010; // attrFile: a directory
// *pulAction on return
constexpr ULONG FILE_EXISTED = 0x0001;
constexpr ULONG FILE_CREATED = 0x0002;
constexpr ULONG FILE_TRUNCATED = 0x0003;

struct EAOP2;
using PEAOP2 = EAOP2 *;

// Opens pszFileName. The three forms the program uses:
//   read:     OPEN_ACTION_OPEN_IF_EXISTS (| FAIL_IF_NEW), DENYNONE, READONLY
//             - fails with ERROR_FILE_NOT_FOUND for a missing file;
//   append:   CREATE_IF_NEW | OPEN_IF_EXISTS, DENYWRITE, WRITEONLY
//             - keeps the content;
//   new file: CREATE_IF_NEW | REPLACE_IF_EXISTS, DENYWRITE, WRITEONLY
//             - always a file made new by this open, exclusively: a file or
//               symbolic link of that name is removed first (never written
//               and never followed), once no other handle holds a share lock
//               on it (waited for as above); anything else of that name (a
//               folder, a pipe ...) is left alone and the open fails with
//               ERROR_NOT_REGULAR_FILE. *pulAction is FILE_TRUNCATED when
//               something was replaced.
// Only regular files are opened (through symbolic links in the read and
// append forms); anything else gives ERROR_NOT_REGULAR_FILE at once.
// On failure *pHf is NULLHANDLE; reads, writes and closes of NULLHANDLE do
// nothing and say so.
APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);

// Reads up to cbRead bytes at the file position. *pcbActual is the number
// read: cbRead, fewer at the end of the file, 0 at the end or after a
// failure. Bytes not read are left as they were. Reads of a read-only
// handle are served from a read-ahead buffer.
// A failed read consumes nothing: the next read starts at the same place.
// (Only a failed read of more than 64 KiB may have written into pBuffer.)
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);

// Writes all cbWrite bytes at the file position (retrying partial writes).
// *pcbActual is the number actually written; anything less than cbWrite
// comes with a non-zero result.
APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual);

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;
// Moves the file position; *pibActual (may be null) is the new position.
// Positions and sizes are 64-bit: files past 4 GiB are read, appended to
// and cut like any other.
APIRET DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual);

// Cuts or extends the file to cbSize bytes.
APIRET DosSetFileSizeL(HFILE hFile, LONGLONG cbSize);

// Gives hTo's file the permission bits (read, write, execute for owner,
// group and others) of hFrom's file.
APIRET DosCopyPermissions(HFILE hFrom, HFILE hTo);

// Flushes the file's data to the disk (fsync).
APIRET DosResetBuffer(HFILE hFile);

// Closes the handle, releasing its lock.
APIRET DosClose(HFILE hFile);

// Deletes a file. A missing file is no harm: the result is then
// ERROR_FILE_NOT_FOUND and nothing else happens.
APIRET DosDelete(PCSZ pszFile);

// Renames pszOld to pszNew; fails with ERROR_FILE_EXISTS when pszNew exists.
APIRET DosMove(PCSZ pszOld, PCSZ pszNew);

// Renames pszOld to pszNew in one step, replacing pszNew if it exists.
APIRET DosReplace(PCSZ pszOld, PCSZ pszNew);

// Makes pszNew a second name of pszExisting (a hard link); where the file
// system has no links, a copy whose data is flushed to the disk. pszNew
// must not exist.
APIRET DosLinkOrCopy(PCSZ pszExisting, PCSZ pszNew);

// Flushes the working directory's entries (renames, new names) to the disk.
APIRET DosSyncDirectory();

constexpr ULONG FIL_STANDARD = 1;
constexpr ULONG FIL_STANDARDL = 11; // FILESTATUS3L: 64-bit sizes
struct FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7;
};
struct FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
};
// The dates of a file, the same at both information levels.
struct FILESTATUSDATES {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
};
struct FILESTATUS3 : FILESTATUSDATES {
    ULONG cbFile;
    ULONG cbFileAlloc;
    ULONG attrFile;
};
static_assert(sizeof(FILESTATUS3) == 24, "the standard information level fills 24 bytes");
struct FILESTATUS3L : FILESTATUSDATES {
    LONGLONG cbFile;
    LONGLONG cbFileAlloc;
    ULONG attrFile;
};
// Succeeds exactly when the file exists; fills a FILESTATUS3 (FIL_STANDARD,
// sizes past 4 GiB shown as 0xFFFFFFFF) or a FILESTATUS3L (FIL_STANDARDL)
// when the buffer is big enough for it.
APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf);

// ---- date and time ----------------------------------------------------
struct DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year; // four digits
    SHORT timezone;
    UCHAR weekday;
};
using PDATETIME = DATETIME *;
// The local date and time (or the test clock, see below).
APIRET DosGetDateTime(PDATETIME pdt);
// Tests fix the clock: every later DosGetDateTime answers *pdt.
// Null goes back to the real clock.
void DosSetTestDateTime(const DATETIME *pdt);

// ---- processes ----------------------------------------------------------
constexpr ULONG EXEC_SYNC = 0;
struct RESULTCODES {
    ULONG codeTerminate; // 0 normal end, 1 killed by a signal, 2 could not run,
                         // EXEC_STOPPED_AT_LIMIT
    ULONG codeResult;    // the child's exit status
};
using PRESULTCODES = RESULTCODES *;
// codeTerminate of a command that was still running at its time limit and
// was stopped, with every program it had started (codeResult 0).
constexpr ULONG EXEC_STOPPED_AT_LIMIT = 3;
// codeResult when a child could not be started, or when the command
// processor finds no program for its command (no player; neither lp nor lpr
// on PATH). The shell reports "command not found" the same way.
constexpr ULONG EXEC_RESULT_NO_PROGRAM = 127;

// Runs a child program and (EXEC_SYNC) waits for it to end. pArg is the
// argument block: program name, NUL, argument text, NUL, NUL. The child
// inherits the environment and working directory; it is started from an
// argument vector, never through a shell. The program name "CMD.EXE" runs
// the program's own command processor, which knows
//   /C play file=NAME   plays NAME with the first of pw-play, paplay, aplay
//                       found on PATH;
//   /C print NAME       prints NAME (NUL bytes dropped, code page 437 turned
//                       into UTF-8) by handing it to lp, or lpr, on its
//                       standard input;
// any other command ends with a non-zero result. The result is NO_ERROR when
// the child ran; pRes carries its exit status.
// The command processor looks a NAME missing as written up in the working
// directory without regard to case ("print.dat" finds PRINT.DAT). A command
// it does not know gives ERROR_BAD_COMMAND, a NAME it cannot read the
// reason (both with codeResult 1). A child that cannot be started gives the
// reason, codeTerminate 2 and codeResult EXEC_RESULT_NO_PROGRAM; when it
// failed to load, its name is copied into pObjname (cut to cbObjname).
// Only EXEC_SYNC is supported. pEnv null: the child inherits this process's
// environment; otherwise pEnv is the child's environment block (NAME=VALUE
// strings, each ended by a NUL, then one more NUL).
//
// The command processor's commands are waited for a bounded time: print
// and play are stopped at their limits below (SIGTERM to the command and
// every program it started, SIGKILL a second later) and end with
// codeTerminate EXEC_STOPPED_AT_LIMIT. The file a command names must be a
// regular file (ERROR_NOT_REGULAR_FILE otherwise; nothing is run).
// Children run in a process group of their own so that all of them can be
// stopped together.
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName);

// The time limits of the command processor's commands. A print program
// (lp, lpr) still running after printMs is stopped. A sound is
// stopped after its own length, read from its WAV header, and playMarginMs
// more, and after playLimitMs at the most (also when its length cannot be
// read).
struct EXECLIMITS {
    ULONG printMs;
    ULONG playMarginMs;
    ULONG playLimitMs;
};
constexpr EXECLIMITS EXEC_STANDARD_LIMITS = {60000, 2000, 15000};
// Tests shorten the limits; null goes back to EXEC_STANDARD_LIMITS.
void DosSetExecLimits(const EXECLIMITS *limits);

// ---- waiting ----------------------------------------------------------------
// While DosExecPgm waits for a child (and while the print command prepares
// its text), it calls the wait hook: WAIT_BEGIN once, WAIT_STEP every few
// milliseconds, WAIT_END once when it is over. The window layer installs a
// hook that keeps its windows painted and takes no input meanwhile (a modal
// wait); without one the wait just sleeps. These services never call the
// window layer themselves.
constexpr ULONG WAIT_BEGIN = 0;
constexpr ULONG WAIT_STEP = 1;
constexpr ULONG WAIT_END = 2;
using PFNWAITHOOK = void (*)(ULONG phase);
// Installs the hook (null: none); returns the one installed before.
PFNWAITHOOK DosSetWaitHook(PFNWAITHOOK hook);
