// Services on names: DosDelete, DosMove, DosReplace, DosLinkOrCopy,
// DosSyncDirectory, DosQueryPathInfo.
//
// DosMove must refuse an existing target, which a plain rename does not:
// renameat2 with RENAME_NOREPLACE does it in one step; file systems without
// it get link-then-unlink (link refuses an existing name too), and those
// without links a check followed by a rename.
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using dosinternal::Doing;
using dosinternal::FromErrno;
using dosinternal::WriteAll;

namespace
{

// Link errors that mean "this file system has no (more) links here", after
// which a copy does the job.
bool NoLinksHere(int err)
{
    return err == EPERM || err == EXDEV || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK ||
           err == ENOSYS;
}

// Copies existing to a new file name (which must not exist) and flushes the
// copy to the disk. A failed copy leaves no file behind.
APIRET CopyFile(const char *existing, const char *name)
{
    int in = sys::Open(existing, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0)
        return FromErrno(errno, Doing::Reading);
    struct stat st = {};
    APIRET checked = sys::Fstat(in, &st) != 0 ? FromErrno(errno)
                     : !S_ISREG(st.st_mode)   ? ERROR_NOT_REGULAR_FILE
                                              : NO_ERROR;
    if (checked != NO_ERROR) {
        sys::Close(in);
        return checked;
    }
    // A new name, never through a link: O_EXCL refuses anything there.
    int out =
        sys::Open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, st.st_mode & 0777);
    if (out < 0) {
        APIRET rc = FromErrno(errno, Doing::Writing);
        sys::Close(in);
        return rc;
    }
    constexpr size_t kChunk = 64 * 1024;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
    APIRET rc = NO_ERROR;
    for (;;) {
        ssize_t r = sys::Read(in, buffer.get(), kChunk);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            rc = FromErrno(errno, Doing::Reading);
            break;
        }
        if (r == 0)
            break;
        rc = WriteAll(out, buffer.get(), static_cast<size_t>(r));
        if (rc != NO_ERROR)
            break;
    }
    if (rc == NO_ERROR && sys::Fsync(out) != 0)
        rc = FromErrno(errno, Doing::Writing);
    if (sys::Close(out) != 0 && rc == NO_ERROR)
        rc = FromErrno(errno, Doing::Writing);
    sys::Close(in);
    if (rc != NO_ERROR)
        sys::Unlink(name);
    return rc;
}

void SetDateTime(time_t t, FDATE *date, FTIME *time)
{
    struct tm tm = {};
    localtime_r(&t, &tm);
    int years = tm.tm_year + 1900 - 1980; // file dates count years from 1980
    years = years < 0 ? 0 : years > 127 ? 127 : years;
    date->year = static_cast<USHORT>(years);
    date->month = static_cast<USHORT>(tm.tm_mon + 1);
    date->day = static_cast<USHORT>(tm.tm_mday);
    time->hours = static_cast<USHORT>(tm.tm_hour);
    time->minutes = static_cast<USHORT>(tm.tm_min);
    time->twosecs = static_cast<USHORT>(tm.tm_sec / 2);
}

ULONG Clamp32(unsigned long long v)
{
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(v);
}

} // namespace

namespace dosinternal
{

APIRET WriteAll(int fd, const void *bytes, size_t n, size_t *written)
{
    auto *from = static_cast<const unsigned char *>(bytes);
    size_t done = 0;
    int idle = 0; // tries in a row that put nothing
    APIRET rc = NO_ERROR;
    while (done < n) {
        ssize_t w = sys::Write(fd, from + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0) {
            rc = FromErrno(errno, Doing::Writing);
            break;
        }
        if (w == 0) {
            // A regular file that takes nothing is at the disk's limit; the
            // next try usually says so itself (ENOSPC), a second empty one
            // is taken as the full disk it is.
            if (++idle == 2) {
                rc = ERROR_DISK_FULL;
                break;
            }
            continue;
        }
        idle = 0;
        done += static_cast<size_t>(w);
    }
    if (written)
        *written = done;
    return rc;
}

} // namespace dosinternal

APIRET DosDelete(PCSZ pszFile)
{
    if (!pszFile || !*pszFile)
        return ERROR_INVALID_PARAMETER;
    if (sys::Unlink(pszFile) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosMove(PCSZ pszOld, PCSZ pszNew)
{
    if (!pszOld || !*pszOld || !pszNew || !*pszNew)
        return ERROR_INVALID_PARAMETER;
    if (sys::RenameNoReplace(pszOld, pszNew) == 0)
        return NO_ERROR;
    int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return FromErrno(err, Doing::Writing);
    // No RENAME_NOREPLACE on this file system.
    if (sys::Link(pszOld, pszNew) == 0) {
        if (sys::Unlink(pszOld) == 0)
            return NO_ERROR;
        APIRET rc = FromErrno(errno, Doing::Writing);
        sys::Unlink(pszNew); // back to one name
        return rc;
    }
    err = errno;
    if (!NoLinksHere(err))
        return FromErrno(err, Doing::Writing);
    struct stat st = {};
    if (sys::Stat(pszNew, &st) == 0)
        return ERROR_FILE_EXISTS;
    if (errno != ENOENT)
        return FromErrno(errno);
    if (sys::Rename(pszOld, pszNew) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosReplace(PCSZ pszOld, PCSZ pszNew)
{
    if (!pszOld || !*pszOld || !pszNew || !*pszNew)
        return ERROR_INVALID_PARAMETER;
    if (sys::Rename(pszOld, pszNew) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosLinkOrCopy(PCSZ pszExisting, PCSZ pszNew)
{
    if (!pszExisting || !*pszExisting || !pszNew || !*pszNew)
        return ERROR_INVALID_PARAMETER;
    if (sys::Link(pszExisting, pszNew) == 0)
        return NO_ERROR;
    int err = errno;
    if (!NoLinksHere(err))
        return FromErrno(err, Doing::Writing);
    return CopyFile(pszExisting, pszNew);
}

APIRET DosSyncDirectory()
{
    int fd = sys::Open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FromErrno(errno);
    APIRET rc = NO_ERROR;
    // EINVAL: a file system that cannot flush a directory; nothing to do.
    if (sys::Fsync(fd) != 0 && errno != EINVAL)
        rc = FromErrno(errno, Doing::Writing);
    sys::Close(fd);
    return rc;
}

namespace
{

template <typename Info> Info StatusOf(const struct stat &st)
{
    Info info = {};
    // Linux keeps no creation time: the last change stands in for it.
    SetDateTime(st.st_ctime, &info.fdateCreation, &info.ftimeCreation);
    SetDateTime(st.st_atime, &info.fdateLastAccess, &info.ftimeLastAccess);
    SetDateTime(st.st_mtime, &info.fdateLastWrite, &info.ftimeLastWrite);
    info.attrFile = (S_ISDIR(st.st_mode) ? FILE_DIRECTORY : FILE_NORMAL) |
                    ((st.st_mode & S_IWUSR) ? FILE_NORMAL : FILE_READONLY);
    return info;
}

} // namespace

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf)
{
    if (!pszPathName || !*pszPathName || (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL))
        return ERROR_INVALID_PARAMETER;
    struct stat st = {};
    if (sys::Stat(pszPathName, &st) != 0)
        return FromErrno(errno, Doing::Reading);
    const auto allocated = static_cast<unsigned long long>(st.st_blocks) * 512;
    if (ulInfoLevel == FIL_STANDARDL && pInfoBuf && cbInfoBuf >= sizeof(FILESTATUS3L)) {
        FILESTATUS3L info = StatusOf<FILESTATUS3L>(st);
        info.cbFile = st.st_size;
        info.cbFileAlloc = static_cast<LONGLONG>(allocated);
        *static_cast<FILESTATUS3L *>(pInfoBuf) = info;
    } else if (ulInfoLevel == FIL_STANDARD && pInfoBuf && cbInfoBuf >= sizeof(FILESTATUS3)) {
        FILESTATUS3 info = StatusOf<FILESTATUS3>(st);
        info.cbFile = Clamp32(static_cast<unsigned long long>(st.st_size));
        info.cbFileAlloc = Clamp32(allocated);
        *static_cast<FILESTATUS3 *>(pInfoBuf) = info;
    }
    return NO_ERROR;
}
