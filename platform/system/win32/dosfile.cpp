// File handles over the Windows API: DosOpen, DosRead, DosWrite,
// DosSetFilePtrL, DosSetFileSizeL, DosCopyPermissions, DosResetBuffer,
// DosClose.
//
// A handle (HFILE) names a slot of our own table (handletable.h). Windows
// handles are not inherited by child programs.
//
// Share modes are CreateFileW's sharing flags: a handle that denies writing
// lets others read only; one that denies nothing lets others write too.
// Every handle lets others rename and delete the name, as POSIX does, so a
// rewrite can put a new version in place. A sharing violation is retried
// for a short, bounded time. Windows checks the shares of every open, so
// an open that finally succeeds has the file the name holds now: nothing to
// check again afterwards.
//
// The new-file form makes its file with CREATE_NEW and without following a
// reparse point: what the name held is removed first, and only once no
// other handle has it open (opened with no sharing at all, then deleted
// through that handle); a folder, a device or a pipe stays and fails the
// open. So its writes only ever land in a file this open has just made.
//
// Only files on a disk are opened: a console, pipe or device name, or a
// folder, gives ERROR_NOT_REGULAR_FILE.
//
// The table is not guarded: the program has one thread.
#include "platform/system/handletable.h"
#include "platform/system/win32/win32internal.h"

#include <cstring>
#include <vector>

using dosinternal::FromWin32;
using dosinternal::LastResult;

namespace
{

struct OpenFile {
    wsys::Handle h = nullptr;
    bool inUse = false;
    USHORT generation = 0;
    bool canRead = false;
    bool canWrite = false;
};

dosinternal::HandleTable<OpenFile> files;

OpenFile *Lookup(HFILE h)
{
    return files.Lookup(h);
}

// Takes a free slot for h; NULLHANDLE when the table is full.
HFILE AddHandle(wsys::Handle h, bool canRead, bool canWrite)
{
    OpenFile *f = nullptr;
    HFILE hf = files.Add(&f);
    if (hf != NULLHANDLE)
        *f = {h, true, f->generation, canRead, canWrite};
    return hf;
}

// Whether the open handle h is a file on a disk.
APIRET CheckRegular(wsys::Handle h)
{
    wsys::Info info;
    if (!wsys::QueryHandle(h, &info))
        return LastResult();
    return info.disk && !info.directory ? NO_ERROR : ERROR_NOT_REGULAR_FILE;
}

bool IsShareError(std::uint32_t error)
{
    return error == wsys::kErrorSharingViolation || error == wsys::kErrorLockViolation;
}

// Removes what the name holds so that the new-file form can make its file.
// A reparse point goes at once (the link, not what it points to); a file
// only once no other handle has it open; anything else stays and the
// result is ERROR_NOT_REGULAR_FILE. NO_ERROR also when the name went away
// meanwhile. *removed tells whether something went.
APIRET RemoveForNewFile(const std::wstring &name, dosinternal::ShareWait *wait, bool *removed)
{
    for (;;) {
        wsys::Info info;
        if (!wsys::QueryPath(name, &info))
            return wsys::LastError() == wsys::kErrorFileNotFound ? NO_ERROR : LastResult();
        if (info.directory && !info.reparsePoint)
            return ERROR_NOT_REGULAR_FILE;
        if (!info.reparsePoint) {
            // Alone with the file: an open that shares nothing fails while
            // any other handle has it.
            bool created = false;
            wsys::Handle h =
                wsys::OpenName(name, true, false, true, wsys::Create::OpenExisting, true, &created);
            if (h == wsys::InvalidHandle()) {
                std::uint32_t error = wsys::LastError();
                if (error == wsys::kErrorFileNotFound)
                    return NO_ERROR;
                if (IsShareError(error) && wait->Pause(dosinternal::kShareWaitMs))
                    continue;
                return FromWin32(error);
            }
            APIRET rc = CheckRegular(h);
            wsys::CloseHandle(h);
            if (rc != NO_ERROR)
                return rc;
        }
        if (wsys::RemoveName(name)) {
            *removed = true;
            return NO_ERROR;
        }
        if (wsys::LastError() == wsys::kErrorFileNotFound)
            return NO_ERROR;
        if (IsShareError(wsys::LastError()) && wait->Pause(dosinternal::kShareWaitMs))
            continue;
        return LastResult(true);
    }
}

} // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONG cbFile, ULONG, ULONG fsOpenFlags,
               ULONG fsOpenMode, const void *)
{
    if (pHf)
        *pHf = NULLHANDLE;
    if (!pszFileName || !*pszFileName || !pHf || !dosinternal::ValidOpenArguments(fsOpenFlags, fsOpenMode))
        return ERROR_INVALID_PARAMETER;
    std::wstring name;
    APIRET rc = dosinternal::WideName(pszFileName, &name);
    if (rc != NO_ERROR)
        return rc;
    const ULONG ifExists = fsOpenFlags & 0x000F;
    const ULONG ifNew = fsOpenFlags & 0x00F0;
    const ULONG access = fsOpenMode & 0x0007;
    const bool canRead = access != OPEN_ACCESS_WRITEONLY;
    const bool canWrite = access != OPEN_ACCESS_READONLY;
    const bool denyWrite = (fsOpenMode & 0x0070) != OPEN_SHARE_DENYNONE;

    dosinternal::ShareWait waited;
    bool replaced = false;
    for (;;) {
        wsys::Handle h = wsys::InvalidHandle();
        bool created = false;
        if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS) {
            // The new-file form: whatever is there goes, then a new file.
            if (ifNew != OPEN_ACTION_CREATE_IF_NEW) {
                wsys::Info info;
                if (!wsys::QueryPath(name, &info))
                    return LastResult();
            }
            rc = RemoveForNewFile(name, &waited, &replaced);
            if (rc != NO_ERROR)
                return rc;
            h = wsys::OpenName(name, canRead, canWrite, denyWrite, wsys::Create::CreateNew, true, &created);
            if (h == wsys::InvalidHandle() && (wsys::LastError() == wsys::kErrorFileExists ||
                                               wsys::LastError() == wsys::kErrorAlreadyExists)) {
                // Someone made the name again meanwhile: go round.
                if (!waited.Pause(dosinternal::kShareWaitMs))
                    return ERROR_SHARING_VIOLATION;
                continue;
            }
        } else {
            // An existing file first: a name that is missing only while a
            // replace puts a new version in its place is waited for, never
            // taken for a missing file (DosReplace).
            if (ifExists == OPEN_ACTION_OPEN_IF_EXISTS) {
                h = wsys::OpenName(name, canRead, canWrite, denyWrite, wsys::Create::OpenExisting, false,
                                   &created);
                if (h == wsys::InvalidHandle() && wsys::LastError() == wsys::kErrorFileNotFound &&
                    dosinternal::ReplaceInFlight(name)) {
                    // A replace whose program ended between its renames
                    // left the old version aside: it goes back, and is
                    // opened. One in flight is waited for, and the name
                    // never made anew meanwhile, even when the wait is over.
                    if (dosinternal::PutBackAside(name))
                        continue;
                    if (waited.Pause(dosinternal::kShareWaitMs))
                        continue;
                    return ERROR_SHARING_VIOLATION;
                }
            }
            if (h == wsys::InvalidHandle() && ifNew == OPEN_ACTION_CREATE_IF_NEW &&
                (ifExists != OPEN_ACTION_OPEN_IF_EXISTS || wsys::LastError() == wsys::kErrorFileNotFound)) {
                h = wsys::OpenName(name, canRead, canWrite, denyWrite, wsys::Create::CreateNew, false,
                                   &created);
                // Made by someone else meanwhile: open that one.
                if (h == wsys::InvalidHandle() && ifExists == OPEN_ACTION_OPEN_IF_EXISTS &&
                    (wsys::LastError() == wsys::kErrorFileExists ||
                     wsys::LastError() == wsys::kErrorAlreadyExists) &&
                    waited.Pause(dosinternal::kShareWaitMs))
                    continue;
            }
        }
        if (h == wsys::InvalidHandle()) {
            std::uint32_t error = wsys::LastError();
            if (IsShareError(error) && waited.Pause(dosinternal::kShareWaitMs))
                continue;
            // A folder opened as a file is refused as access denied.
            if (error == wsys::kErrorAccessDenied) {
                wsys::Info info;
                if (wsys::QueryPath(name, &info) && info.directory)
                    return ERROR_NOT_REGULAR_FILE;
            }
            return FromWin32(error);
        }
        rc = CheckRegular(h);
        // Windows refuses to write a read-only file, but Wine run by root
        // does not: the attribute decides, as on Windows.
        if (rc == NO_ERROR && canWrite && !created) {
            wsys::Info info;
            if (wsys::QueryHandle(h, &info) && info.readOnly)
                rc = ERROR_ACCESS_DENIED;
        }
        if (rc == NO_ERROR && created && cbFile > 0 &&
            !(wsys::SetFilePointer(h, cbFile, 0, nullptr) && wsys::SetEndOfFile(h) &&
              wsys::SetFilePointer(h, 0, 0, nullptr)))
            rc = LastResult(true);
        if (rc != NO_ERROR) {
            wsys::CloseHandle(h);
            return rc;
        }
        HFILE hf = AddHandle(h, canRead, canWrite);
        if (hf == NULLHANDLE) {
            wsys::CloseHandle(h);
            return ERROR_TOO_MANY_OPEN_FILES;
        }
        *pHf = hf;
        if (pulAction)
            *pulAction = !created ? FILE_EXISTED : replaced ? FILE_TRUNCATED : FILE_CREATED;
        return NO_ERROR;
    }
}

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    if (pcbActual)
        *pcbActual = 0;
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckRead(f, pBuffer, cbRead, pcbActual); rc != NO_ERROR)
        return rc;
    auto *to = static_cast<unsigned char *>(pBuffer);
    ULONG done = 0;
    while (done < cbRead) {
        std::uint32_t got = 0;
        if (!wsys::ReadFile(f->h, to + done, cbRead - done, &got)) {
            APIRET rc = LastResult();
            // A failed read consumes nothing.
            if (done > 0)
                wsys::SetFilePointer(f->h, -static_cast<std::int64_t>(done), 1, nullptr);
            return rc;
        }
        if (got == 0)
            break; // the end of the file
        done += got;
    }
    *pcbActual = done;
    return NO_ERROR;
}

APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual)
{
    if (pcbActual)
        *pcbActual = 0;
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckWrite(f, pBuffer, cbWrite); rc != NO_ERROR)
        return rc;
    size_t done = 0;
    APIRET rc = dosinternal::WriteAll(f->h, pBuffer, cbWrite, &done);
    if (pcbActual)
        *pcbActual = static_cast<ULONG>(done);
    return rc;
}

APIRET DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (method > FILE_END)
        return ERROR_INVALID_PARAMETER;
    std::int64_t now = 0;
    if (!wsys::SetFilePointer(f->h, ib, static_cast<int>(method), &now))
        return wsys::LastError() == wsys::kErrorNegativeSeek ? ERROR_INVALID_PARAMETER : LastResult();
    if (pibActual)
        *pibActual = now;
    return NO_ERROR;
}

APIRET DosSetFileSizeL(HFILE hFile, LONGLONG cbSize)
{
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckSetSize(f, cbSize); rc != NO_ERROR)
        return rc;
    // SetEndOfFile cuts at the file position: go there and come back.
    std::int64_t at = 0;
    if (!wsys::SetFilePointer(f->h, 0, 1, &at) || !wsys::SetFilePointer(f->h, cbSize, 0, nullptr))
        return LastResult();
    bool ok = wsys::SetEndOfFile(f->h);
    APIRET rc = ok ? NO_ERROR : LastResult(true);
    if (!wsys::SetFilePointer(f->h, at, 0, nullptr) && rc == NO_ERROR)
        rc = LastResult();
    return rc;
}

APIRET DosCopyPermissions(HFILE hFrom, HFILE hTo)
{
    OpenFile *from = Lookup(hFrom);
    OpenFile *to = Lookup(hTo);
    if (!from || !to)
        return ERROR_INVALID_HANDLE;
    // Windows keeps who may write a file in its read-only attribute (and in
    // its access list, which a new file in the same folder inherits).
    wsys::Info info;
    if (!wsys::QueryHandle(from->h, &info))
        return LastResult();
    if (!wsys::SetReadOnly(to->h, info.readOnly))
        return LastResult(true);
    return NO_ERROR;
}

APIRET DosResetBuffer(HFILE hFile)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (!wsys::FlushFileBuffers(f->h))
        return LastResult(true);
    return NO_ERROR;
}

APIRET DosClose(HFILE hFile)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    wsys::Handle h = f->h;
    f->h = nullptr;
    files.Release(*f);
    // The handle is gone whatever the close says.
    if (!wsys::CloseHandle(h))
        return LastResult(true);
    return NO_ERROR;
}

namespace dosinternal
{

APIRET WriteAll(wsys::Handle h, const void *bytes, size_t n, size_t *written)
{
    auto *from = static_cast<const unsigned char *>(bytes);
    size_t done = 0;
    int idle = 0; // tries in a row that put nothing
    APIRET rc = NO_ERROR;
    while (done < n) {
        std::uint32_t put = 0;
        const size_t left = n - done;
        const std::uint32_t ask = left > 0x40000000u ? 0x40000000u : static_cast<std::uint32_t>(left);
        if (!wsys::WriteFile(h, from + done, ask, &put)) {
            rc = LastResult(true);
            break;
        }
        if (put == 0) {
            // The same rule as on every backend: a second empty try in a
            // row is a full disk.
            if (++idle == 2) {
                rc = ERROR_DISK_FULL;
                break;
            }
            continue;
        }
        idle = 0;
        done += put;
    }
    if (written)
        *written = done;
    return rc;
}

bool HeldByThisProcess(const std::wstring &name)
{
    wsys::Handle h = wsys::OpenForQuery(name);
    if (h == wsys::InvalidHandle())
        return false;
    wsys::Info named;
    bool known = wsys::QueryHandle(h, &named);
    wsys::CloseHandle(h);
    if (!known)
        return false;
    for (const OpenFile &f : files.Slots()) {
        wsys::Info open;
        if (!f.inUse || !wsys::QueryHandle(f.h, &open))
            continue;
        // Wine forgets the volume of a handle whose file was renamed: the
        // index alone decides then (the names are in one folder).
        const bool sameVolume = open.volume == named.volume || open.volume == 0 || named.volume == 0;
        if (sameVolume && open.index == named.index)
            return true;
    }
    return false;
}

wsys::Handle OpenRegularForReading(const std::wstring &name, APIRET *rc)
{
    bool created = false;
    wsys::Handle h = wsys::OpenName(name, true, false, false, wsys::Create::OpenExisting, false, &created);
    if (h == wsys::InvalidHandle()) {
        *rc = LastResult();
        return h;
    }
    *rc = CheckRegular(h);
    if (*rc != NO_ERROR) {
        wsys::CloseHandle(h);
        return wsys::InvalidHandle();
    }
    return h;
}

} // namespace dosinternal
