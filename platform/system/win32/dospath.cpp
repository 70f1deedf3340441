// Services on names over the Windows API: DosDelete, DosMove, DosReplace,
// DosLinkOrCopy, DosSyncDirectory, DosQueryPathInfo.
//
// Windows refuses to replace or delete a file that another program holds
// open without sharing its deletion; a replace is retried for a short,
// bounded time (the same wait as a share) before it gives up.
//
// Making names durable: MoveFileExW with MOVEFILE_WRITE_THROUGH "does not
// return until the file is actually moved on the disk" (its documentation),
// but nothing of the kind is offered for a new file (CreateFileW), a link
// (CreateHardLinkW), a deletion (DeleteFileW) or the rename over an open
// file (SetFileInformationByHandle with FileRenameInfoEx), and Windows
// documents no flush of a folder as such. DosSyncDirectory does what comes
// closest: FlushFileBuffers on a handle of the folder (opened with
// FILE_FLAG_BACKUP_SEMANTICS, which a folder's handle needs, and
// GENERIC_WRITE, which a flush needs). A flush request on a file object is
// documented (NtFlushBuffersFileEx, for NTFS, ReFS, FAT and exFAT) to write
// its data and metadata and to have the disk flush its cache; a folder's
// entries are its data. A file system that refuses to flush a folder says
// so, and there is then nothing more the program can do.
#include "platform/system/win32/win32internal.h"

#include <memory>
#include <string>

using dosinternal::LastResult;
using dosinternal::WideName;

namespace
{

ULONG Clamp32(std::uint64_t v)
{
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(v);
}

// Link errors after which a copy does the job: a file system without hard
// links, too many links, or a source another handle keeps from linking.
bool NoLinkHere(std::uint32_t error)
{
    return error == 1 /* ERROR_INVALID_FUNCTION */ || error == wsys::kErrorNotSupported ||
           error == 1142 /* ERROR_TOO_MANY_LINKS */ || error == wsys::kErrorAccessDenied ||
           error == wsys::kErrorSharingViolation;
}

// Copies existing to a new name (which must not exist) and flushes the copy
// to the disk. A failed copy leaves no file behind.
APIRET CopyFile(const std::wstring &existing, const std::wstring &name)
{
    APIRET rc = NO_ERROR;
    wsys::Handle in = dosinternal::OpenRegularForReading(existing, &rc);
    if (in == wsys::InvalidHandle())
        return rc;
    bool created = false;
    // A new name, never through a reparse point.
    wsys::Handle out = wsys::OpenName(name, false, true, true, wsys::Create::CreateNew, true, &created);
    if (out == wsys::InvalidHandle()) {
        rc = LastResult(true);
        wsys::CloseHandle(in);
        return rc;
    }
    constexpr std::uint32_t kChunk = 64 * 1024;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    for (;;) {
        std::uint32_t got = 0;
        if (!wsys::ReadFile(in, buffer.get(), kChunk, &got)) {
            rc = LastResult();
            break;
        }
        if (got == 0)
            break;
        rc = dosinternal::WriteAll(out, buffer.get(), got);
        if (rc != NO_ERROR)
            break;
    }
    if (rc == NO_ERROR && !wsys::FlushFileBuffers(out))
        rc = LastResult(true);
    if (!wsys::CloseHandle(out) && rc == NO_ERROR)
        rc = LastResult(true);
    wsys::CloseHandle(in);
    if (rc != NO_ERROR)
        wsys::RemoveName(name);
    return rc;
}

// Puts from in the place of `to`, which this process holds open: Windows
// without POSIX renames will not replace an open file, but renames one.
// `to` moves aside to a free name "<to>~" (keeping its handles), from takes
// its name, and the name aside goes (the file itself once its handles
// close). For the instant between the two renames the name is free: an open
// of the name in another copy of the program that finds it missing waits
// while an aside name exists (ReplaceInFlight), so it neither creates a new
// file in its place nor takes the log for empty. Should the second rename
// fail, `to` goes back. Should the program end between the two renames, its
// handles go with it and the next open of the name finds the aside name
// held by no one: it puts that back (PutBackAside), the old version whole.
//
// Why this order: the rewrite must hold `to` (writing denied) until its new
// version is in place, or an append by another copy could go into the old
// version and be lost; so `to` is open at the replace, and only a rename
// that moves an open file out of the way works. The other order (from over
// the name first) is the refused replace itself. ReplaceFileW does not close
// the gap either: it too renames the replaced file away and then the
// replacement in, two steps (its ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 is the
// first done without the second), and it merges attributes and streams of
// its own accord. "<to>~" is this step's own name:
// one left over is removed first; one whose removal waits for its handles
// to close (an earlier replace's, in this same rewrite) is passed over for
// "<to>~1" and so on. Gives the Windows error of the step that failed, or 0.
std::uint32_t ReplaceHeldFile(const std::wstring &from, const std::wstring &to)
{
    std::wstring aside;
    for (int n = 0;; ++n) {
        aside = dosinternal::AsideName(to, n);
        wsys::RemoveName(aside);
        wsys::Info info;
        if (!wsys::QueryPath(aside, &info) && wsys::LastError() == wsys::kErrorFileNotFound)
            break;
        if (n + 1 == dosinternal::kAsideNames)
            return wsys::kErrorFileExists;
    }
    if (!wsys::RenameName(to, aside, false))
        return wsys::LastError(); // another program holds `to` without sharing its deletion
    if (!wsys::RenameName(from, to, false)) {
        const std::uint32_t error = wsys::LastError();
        wsys::RenameName(aside, to, false);
        return error;
    }
    wsys::RemoveName(aside); // the old version; the next replace removes it otherwise
    return 0;
}

// Both names of a move as Windows takes them.
APIRET WideNames(PCSZ first, PCSZ second, std::wstring *wideFirst, std::wstring *wideSecond)
{
    APIRET rc = WideName(first, wideFirst);
    return rc != NO_ERROR ? rc : WideName(second, wideSecond);
}

bool HeldElsewhere(std::uint32_t error)
{
    return error == wsys::kErrorAccessDenied || error == wsys::kErrorSharingViolation;
}

template <typename Info> Info StatusOf(const wsys::Info &w)
{
    Info info = {};
    auto put = [](const int t[6], FDATE *date, FTIME *time) {
        int years = t[0] - 1980; // file dates count years from 1980
        years = years < 0 ? 0 : years > 127 ? 127 : years;
        date->year = static_cast<USHORT>(years);
        date->month = static_cast<USHORT>(t[1]);
        date->day = static_cast<USHORT>(t[2]);
        time->hours = static_cast<USHORT>(t[3]);
        time->minutes = static_cast<USHORT>(t[4]);
        time->twosecs = static_cast<USHORT>(t[5] / 2);
    };
    put(w.creation, &info.fdateCreation, &info.ftimeCreation);
    put(w.access, &info.fdateLastAccess, &info.ftimeLastAccess);
    put(w.write, &info.fdateLastWrite, &info.ftimeLastWrite);
    info.attrFile = (w.directory ? FILE_DIRECTORY : FILE_NORMAL) | (w.readOnly ? FILE_READONLY : FILE_NORMAL);
    return info;
}

} // namespace

namespace dosinternal
{

std::wstring AsideName(const std::wstring &name, int n)
{
    return name + L"~" + (n ? std::to_wstring(n) : std::wstring());
}

bool PutBackAside(const std::wstring &name)
{
    // At most one aside name is held by no one: the others of one rewrite
    // wait, deleted, for its handles to close, and cannot be opened.
    for (int n = kAsideNames - 1; n >= 0; --n) {
        const std::wstring aside = AsideName(name, n);
        wsys::Info info;
        if (wsys::QueryPath(aside, &info) && !info.directory && wsys::RenameIfUnheld(aside, name))
            return true;
    }
    return false;
}

bool ReplaceInFlight(const std::wstring &name)
{
    for (int n = 0; n < kAsideNames; ++n) {
        wsys::Info info;
        if (wsys::QueryPath(AsideName(name, n), &info))
            return true;
    }
    return false;
}

} // namespace dosinternal

APIRET DosDelete(PCSZ pszFile)
{
    std::wstring name;
    APIRET rc = WideName(pszFile, &name);
    if (rc != NO_ERROR)
        return rc;
    if (!wsys::RemoveName(name))
        return LastResult(true);
    return NO_ERROR;
}

APIRET DosMove(PCSZ pszOld, PCSZ pszNew)
{
    std::wstring from, to;
    APIRET rc = WideNames(pszOld, pszNew, &from, &to);
    if (rc != NO_ERROR)
        return rc;
    // Without MOVEFILE_REPLACE_EXISTING an existing pszNew is refused.
    if (!wsys::RenameName(from, to, false))
        return LastResult(true);
    return NO_ERROR;
}

APIRET DosReplace(PCSZ pszOld, PCSZ pszNew)
{
    std::wstring from, to;
    APIRET rc = WideNames(pszOld, pszNew, &from, &to);
    if (rc != NO_ERROR)
        return rc;
    std::uint32_t waited = 0;
    for (;;) {
        if (wsys::RenameName(from, to, true))
            return NO_ERROR;
        std::uint32_t error = wsys::LastError();
        if (!HeldElsewhere(error))
            return dosinternal::FromWin32(error, true);
        // pszNew is open. Windows 10 on NTFS replaces it all the same.
        if (wsys::RenameOverOpenFile(from, to))
            return NO_ERROR;
        const std::uint32_t posix = wsys::LastError();
        if (posix != wsys::kErrorInvalidParameter && posix != wsys::kErrorNotSupported)
            return dosinternal::FromWin32(posix, true);
        // Elsewhere, a file this process holds (the rewrite holds X.DAT,
        // writing denied, until its new version is in place) is moved
        // aside and the new one moved in at once.
        if (dosinternal::HeldByThisProcess(to)) {
            error = ReplaceHeldFile(from, to);
            if (error == 0)
                return NO_ERROR;
            if (!HeldElsewhere(error))
                return dosinternal::FromWin32(error, true);
        }
        // Another program has it open: wait a little for it to let go.
        if (!dosinternal::PauseBeforeRetry(&waited, dosinternal::kShareWaitMs))
            return dosinternal::FromWin32(wsys::kErrorSharingViolation);
    }
}

APIRET DosLinkOrCopy(PCSZ pszExisting, PCSZ pszNew)
{
    std::wstring existing, name;
    APIRET rc = WideNames(pszExisting, pszNew, &existing, &name);
    if (rc != NO_ERROR)
        return rc;
    // A second name of a file that another program holds open without
    // sharing its deletion could not be removed until it lets go: a copy
    // then, which can.
    wsys::Handle deletable = wsys::OpenForQuery(existing, true);
    if (deletable == wsys::InvalidHandle()) {
        if (!HeldElsewhere(wsys::LastError()))
            return LastResult();
        return CopyFile(existing, name);
    }
    wsys::CloseHandle(deletable);
    if (wsys::LinkName(name, existing))
        return NO_ERROR;
    const std::uint32_t error = wsys::LastError();
    if (!NoLinkHere(error))
        return dosinternal::FromWin32(error, true);
    return CopyFile(existing, name);
}

namespace
{

// The answers of a file system or a folder that cannot be flushed this way
// (a folder the user may fill but not open for writing among them): not a
// failure of the flush, as EINVAL is not on Linux.
bool CannotFlushFolder(std::uint32_t error)
{
    return error == 1 /* ERROR_INVALID_FUNCTION */ || error == wsys::kErrorNotSupported ||
           error == wsys::kErrorInvalidParameter || error == wsys::kErrorAccessDenied;
}

} // namespace

APIRET DosSyncDirectory()
{
    wsys::Handle folder = wsys::OpenFolderForFlush(L".");
    if (folder == wsys::InvalidHandle()) {
        const std::uint32_t error = wsys::LastError();
        return CannotFlushFolder(error) ? NO_ERROR : dosinternal::FromWin32(error);
    }
    APIRET rc = NO_ERROR;
    if (!wsys::FlushFileBuffers(folder)) {
        const std::uint32_t error = wsys::LastError();
        if (!CannotFlushFolder(error))
            rc = dosinternal::FromWin32(error, true);
    }
    wsys::CloseHandle(folder);
    return rc;
}

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf)
{
    if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL)
        return ERROR_INVALID_PARAMETER;
    std::wstring name;
    APIRET rc = WideName(pszPathName, &name);
    if (rc != NO_ERROR)
        return rc;
    wsys::Info w;
    if (!wsys::QueryPath(name, &w))
        return LastResult();
    if (ulInfoLevel == FIL_STANDARDL && pInfoBuf && cbInfoBuf >= sizeof(FILESTATUS3L)) {
        FILESTATUS3L info = StatusOf<FILESTATUS3L>(w);
        info.cbFile = static_cast<LONGLONG>(w.size);
        info.cbFileAlloc = static_cast<LONGLONG>(w.allocated);
        *static_cast<FILESTATUS3L *>(pInfoBuf) = info;
    } else if (ulInfoLevel == FIL_STANDARD && pInfoBuf && cbInfoBuf >= sizeof(FILESTATUS3)) {
        FILESTATUS3 info = StatusOf<FILESTATUS3>(w);
        info.cbFile = Clamp32(w.size);
        info.cbFileAlloc = Clamp32(w.allocated);
        *static_cast<FILESTATUS3 *>(pInfoBuf) = info;
    }
    return NO_ERROR;
}
