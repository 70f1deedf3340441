// The system contract: file, date and process services.
//
// The program reaches files, the clock and child programs only through
// these calls. They keep the names and the calling shapes of the old
// platform's base services, with the behaviour the program relies on; a
// backend (platform/system/posix/ today, platform/system/win32/ for the
// native Windows build) implements every function declared here, and the
// portable core (result texts, code page 437, the command processor's
// parsing, the waits and limits of child programs) is shared by all of them.
// Names are relative to the working directory.
//
// The header has three parts:
//   1. the old platform's services, as the program calls them;
//   2. this program's own additions, each with the reason it exists;
//   3. test controls: inert until a test sets them.
// Names a backend needs among its own files are in dosinternal.h, not here.
//
// Share modes: a handle opened with OPEN_SHARE_DENYWRITE keeps every other
// writer out of the file for as long as it is open, so two writers never
// interleave. A share held by another handle or process is waited for a
// short, bounded time (about two seconds) before the open fails with
// ERROR_SHARING_VIOLATION. A handle that waited re-checks that the name
// still refers to the file it holds, and opens the name again if a rewrite
// has put a new file in its place. OPEN_SHARE_DENYNONE keeps no one out.
//
// Only regular files are opened: every open is made without blocking, and a
// name that holds a pipe, a device, a socket or a folder fails with
// ERROR_NOT_REGULAR_FILE instead of waiting for a writer or a device. The new
// file form never writes into what the name held: see DosOpen.
#pragma once

#include "platform/system/os2def.h"

// ======================================================================
// 1. The old platform's services
// ======================================================================

// ---- result codes -----------------------------------------------------
// Every call returns NO_ERROR or the reason it failed. The program names
// these when it acts on a particular failure; any result can be shown with
// DosErrorText (part 2).
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_WRITE_FAULT = 29;
constexpr APIRET ERROR_READ_FAULT = 30;
constexpr APIRET ERROR_GEN_FAILURE = 31;
constexpr APIRET ERROR_SHARING_VIOLATION = 32;
constexpr APIRET ERROR_FILE_EXISTS = 80;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_FILE_NOT_COMPLETE = 113; // a write stopped short

// ---- DosOpen ------------------------------------------------------------
// fsOpenFlags: what to do when the file exists, and when it does not.
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;
// fsOpenMode: the access asked for, and what others are kept from.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
// ulAttribute of a file the open creates: an ordinary file.
constexpr ULONG FILE_NORMAL = 0x0000;
// *pulAction on return: what the open found and did.
constexpr ULONG FILE_EXISTED = 0x0001;
constexpr ULONG FILE_CREATED = 0x0002;
constexpr ULONG FILE_TRUNCATED = 0x0003;

// Opens pszFileName. The three forms the program uses:
//   read:     OPEN_ACTION_OPEN_IF_EXISTS (| FAIL_IF_NEW), DENYNONE, READONLY
//             - fails with ERROR_FILE_NOT_FOUND for a missing file;
//   append:   CREATE_IF_NEW | OPEN_IF_EXISTS, DENYWRITE, WRITEONLY
//             - keeps the content;
//   new file: CREATE_IF_NEW | REPLACE_IF_EXISTS, DENYWRITE, WRITEONLY
//             - always a file made new by this open, exclusively: a file or
//               symbolic link of that name is removed first (never written
//               and never followed), once no other handle holds a share on
//               it (waited for as above); anything else of that name (a
//               folder, a pipe ...) is left alone and the open fails with
//               ERROR_NOT_REGULAR_FILE. *pulAction is FILE_TRUNCATED when
//               something was replaced.
// Only regular files are opened (through symbolic links in the read and
// append forms); anything else gives ERROR_NOT_REGULAR_FILE at once.
// cbFile is ignored; peaop2 (extended attributes) must be null.
// On failure *pHf is NULLHANDLE; reads, writes and closes of NULLHANDLE do
// nothing and say so.
APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, const void *peaop2);

// Reads up to cbRead bytes at the file position. *pcbActual is the number
// read: cbRead, fewer at the end of the file, 0 at the end or after a
// failure. Bytes not read are left as they were. Reads of a read-only
// handle are served from a read-ahead buffer.
// A failed read consumes nothing: the next read starts at the same place.
// (Only a failed read of more than 64 KiB may have written into pBuffer.)
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);

// Writes all cbWrite bytes at the file position (retrying partial writes).
// *pcbActual is the number actually written; anything less than cbWrite
// comes with a non-zero result. A file that takes nothing on two tries in a
// row is full: ERROR_DISK_FULL.
APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual);

// Flushes the file's data to the disk.
APIRET DosResetBuffer(HFILE hFile);

// Closes the handle, releasing its share.
APIRET DosClose(HFILE hFile);

// Deletes a file. A missing file is no harm: the result is then
// ERROR_FILE_NOT_FOUND and nothing else happens.
APIRET DosDelete(PCSZ pszFile);

// Renames pszOld to pszNew; fails with ERROR_FILE_EXISTS when pszNew exists.
APIRET DosMove(PCSZ pszOld, PCSZ pszNew);

// ---- DosQueryPathInfo ---------------------------------------------------
constexpr ULONG FIL_STANDARD = 1;
// A file's date and time of day, packed as the old file system kept them.
struct FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7; // years since 1980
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
    ULONG attrFile; // read-only 0x01, folder 0x10
};
static_assert(sizeof(FILESTATUS3) == 24, "the standard information level fills 24 bytes");
// Succeeds exactly when the file exists; fills a FILESTATUS3 (FIL_STANDARD,
// sizes past 4 GiB shown as 0xFFFFFFFF) or a FILESTATUS3L (FIL_STANDARDL,
// part 2) when the buffer is big enough for it.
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
// The local date and time (or the test clock, part 3).
APIRET DosGetDateTime(DATETIME *pdt);

// ---- child programs -----------------------------------------------------
constexpr ULONG EXEC_SYNC = 0;
struct RESULTCODES {
    ULONG codeTerminate; // 0 normal end, 1 killed by a signal, 2 could not run,
                         // EXEC_STOPPED_AT_LIMIT
    ULONG codeResult;    // the child's exit status
};

// Runs a child program and (EXEC_SYNC) waits for it to end. pArg is the
// argument block: program name, NUL, argument text, NUL, NUL. The child
// inherits the environment and working directory; it is started from an
// argument vector, never through a shell. The program name "CMD.EXE" runs
// the program's own command processor, which knows
//   /C play file=NAME   plays the sound file NAME;
//   /C print NAME       prints the text file NAME (code page 437, NUL bytes
//                       dropped, a new page at each form feed);
// any other command ends with a non-zero result. The result is NO_ERROR when
// the child ran; pRes carries its exit status. How a backend plays and
// prints is its own (platform/README.md).
// The command processor looks a NAME missing as written up in the working
// directory without regard to case ("print.dat" finds PRINT.DAT). A command
// it does not know gives an error result, a NAME it cannot read the reason
// (both with codeResult 1). A child that cannot be started gives the
// reason, codeTerminate 2 and codeResult EXEC_RESULT_NO_PROGRAM; when it
// failed to load, its name is copied into pObjname (cut to cbObjname).
// Only EXEC_SYNC is supported. pEnv null: the child inherits this process's
// environment; otherwise pEnv is the child's environment block (NAME=VALUE
// strings, each ended by a NUL, then one more NUL).
//
// The command processor's commands are waited for a bounded time (part 2):
// print and play are stopped at their limits, with every program they
// started, and end with codeTerminate EXEC_STOPPED_AT_LIMIT. The file a
// command names must be a regular file (ERROR_NOT_REGULAR_FILE otherwise;
// nothing is run).
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, RESULTCODES *pRes,
                  PCSZ pName);

// ======================================================================
// 2. This program's additions
// ======================================================================

// ---- results ------------------------------------------------------------
// A pipe, device, socket or folder where a file was wanted. The old
// platform never met one; here a FIFO named like a data file would hang the
// program, so every open refuses it.
constexpr APIRET ERROR_NOT_REGULAR_FILE = 1100;

// A short text for a result code, for the messages the program shows
// ("the disk is full", "access is denied", "the disk is read-only" ...),
// written to follow "<file name>: ". Never null. The program names the file
// and the reason when a save fails, where the old program said nothing.
PCSZ DosErrorText(APIRET rc);

// ---- 64-bit positions and sizes -------------------------------------------
// Logs grow past 4 GiB; a failed append must restore the exact old length
// however long the file, so positions and sizes are 64-bit throughout.
constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;
// Moves the file position; *pibActual (may be null) is the new position.
APIRET DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual);
// Cuts or extends the file to cbSize bytes.
APIRET DosSetFileSizeL(HFILE hFile, LONGLONG cbSize);
constexpr ULONG FIL_STANDARDL = 11;
struct FILESTATUS3L : FILESTATUSDATES {
    LONGLONG cbFile;
    LONGLONG cbFileAlloc;
    ULONG attrFile;
};

// ---- the rewrite's steps ------------------------------------------------
// Rewriting a data file through NEW.DAT and X.BAK keeps X.DAT whole at
// every instant (records/rewrite.h). These are the steps it needs beyond
// the old services.

// Gives hTo's file the permission bits of hFrom's file, so a rewritten file
// keeps who may read and write it.
APIRET DosCopyPermissions(HFILE hFrom, HFILE hTo);
// Renames pszOld to pszNew in one step, replacing pszNew if it exists: no
// instant at which pszNew is missing.
APIRET DosReplace(PCSZ pszOld, PCSZ pszNew);
// Makes pszNew a second name of pszExisting (a hard link); where the file
// system has no links, a copy whose data is flushed to the disk. pszNew
// must not exist. The backup costs no copy where links exist.
APIRET DosLinkOrCopy(PCSZ pszExisting, PCSZ pszNew);
// Flushes the working directory's entries (renames, new names) to the disk,
// so a finished rewrite survives a power cut.
APIRET DosSyncDirectory();

// ---- the data folder -------------------------------------------------------
// Started from the desktop's menu, the program keeps its files in a folder
// of the user's own that they can find and back up; started from a shell or
// a file manager, it works where it was started. The menu entry asks for the
// data folder; the program then enters it before it opens any file.

// Makes the user's data folder, "Tallivar" in the user's documents folder
// (Windows: the shell's Documents folder) or in the home folder ($HOME,
// elsewhere), when it is missing, and makes it the working directory.
// pszFolder (cbFolder bytes; may be null) receives the folder's full name in
// UTF-8, cut to fit, also when the call fails ("" when there is no documents
// or home folder to make it in), for the message that says so. Fails with
// ERROR_FILE_EXISTS when something that is not a folder has its name.
APIRET DosEnterDataFolder(PSZ pszFolder, ULONG cbFolder);

// ---- the outcome of a child program ---------------------------------------
// The old platform waited for ever; here the print and play commands have
// time limits, and a missing printer or player program is told apart from a
// failed one, so the program can say what went wrong.
// codeTerminate of a command that was still running at its time limit and
// was stopped, with every program it had started (codeResult 0).
constexpr ULONG EXEC_STOPPED_AT_LIMIT = 3;
// codeResult when a child could not be started, or when the command
// processor finds no program for its command (no player or printer).
constexpr ULONG EXEC_RESULT_NO_PROGRAM = 127;
// The time limits of the command processor's commands. A print still
// running after printMs is stopped. A sound is stopped after its own
// length, read from its WAV header, and playMarginMs more, and after
// playLimitMs at the most (also when its length cannot be read).
struct EXECLIMITS {
    ULONG printMs;
    ULONG playMarginMs;
    ULONG playLimitMs;
};
constexpr EXECLIMITS EXEC_STANDARD_LIMITS = {60000, 2000, 15000};

// ---- the wait hook --------------------------------------------------------
// While DosExecPgm waits for a child (and while the print command prepares
// its text), it calls the wait hook: WAIT_BEGIN once, WAIT_STEP every few
// milliseconds, WAIT_END once when it is over. The window layer installs a
// hook that keeps its windows painted and takes no input meanwhile (a modal
// wait); without one the wait just sleeps. The system services never call
// the window layer themselves: the layers point one way.
constexpr ULONG WAIT_BEGIN = 0;
constexpr ULONG WAIT_STEP = 1;
constexpr ULONG WAIT_END = 2;
using PFNWAITHOOK = void (*)(ULONG phase);
// Installs the hook (null: none); returns the one installed before.
PFNWAITHOOK DosSetWaitHook(PFNWAITHOOK hook);

// ---- the command line ------------------------------------------------------
// The old platform's programs with windows said nothing to a terminal.
// Started from one, this program answers a few options in text (its help,
// its version, a check of a data folder, an export of it), where the user
// typed them: these are the services those answers need. The folder calls
// keep the names of the old platform's own calls for the same jobs.

// Where DosPutText writes.
constexpr ULONG PUT_OUTPUT = 1; // standard output
constexpr ULONG PUT_ERROR = 2;  // standard error
// Writes the UTF-8 text pszText, as it is, to standard output or standard
// error. A Windows program with windows has no console of its own: the
// console of the command prompt it was started from is attached first. With
// no console and nothing redirected (a start from Explorer or the Start
// menu) nothing is written and the result is ERROR_INVALID_HANDLE: the
// caller shows the text another way.
APIRET DosPutText(ULONG ulStream, PCSZ pszText);

// What a name is, the name itself looked at (a symbolic link is not
// followed).
constexpr ULONG PATH_MISSING = 0;
constexpr ULONG PATH_FILE = 1;   // a regular file
constexpr ULONG PATH_FOLDER = 2; // a folder
constexpr ULONG PATH_LINK = 3;   // a symbolic link (Windows: any reparse point)
constexpr ULONG PATH_OTHER = 4;  // a pipe, a device, a socket
// NO_ERROR with *pulKind (PATH_MISSING for a name that does not exist), or
// the reason the name could not be looked at.
APIRET DosQueryPathKind(PCSZ pszName, PULONG pulKind);

// Makes a folder (ERROR_FILE_EXISTS when the name is taken by anything).
// peaop2 (extended attributes) must be null.
APIRET DosCreateDir(PCSZ pszDirName, const void *peaop2);
// Makes pszDir the working directory.
APIRET DosSetCurrentDir(PCSZ pszDir);
// The full name of the working directory, in UTF-8, into pszDir (cbDir
// bytes); ERROR_BUFFER_OVERFLOW when it does not fit.
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
APIRET DosQueryCurrentDirName(PSZ pszDir, ULONG cbDir);

// A shared library loaded for a question and let go again (the window
// layer asks the X library whether a display answers, without linking it
// into the program). pszModName is the library's file name as the system
// finds libraries; ERROR_MOD_NOT_FOUND when there is none. pszFailName and
// cbFailName are not used and may be null and 0.
using PFN = void (*)();
using PHMODULE = HMODULE *;
constexpr APIRET ERROR_MOD_NOT_FOUND = 126;
constexpr APIRET ERROR_PROC_NOT_FOUND = 127;
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
// The address of the library's function pszProcName (ulOrdinal must be
// 0), or ERROR_PROC_NOT_FOUND.
APIRET DosQueryProcAddr(HMODULE hmod, ULONG ulOrdinal, PCSZ pszProcName, PFN *ppfn);
APIRET DosFreeModule(HMODULE hmod);

// ======================================================================
// 3. Test controls
// ======================================================================
// Each is inert until a test sets it, and set back by passing null. The
// system-call table, through which tests make any system call fail, is the
// third (platform/system/syscalls.h).

// Fixes the clock: every later DosGetDateTime answers *pdt.
void DosSetTestDateTime(const DATETIME *pdt);
// Shortens the command processor's time limits.
void DosSetExecLimits(const EXECLIMITS *limits);
