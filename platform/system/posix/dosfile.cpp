// File handles: DosOpen, DosRead, DosWrite, DosSetFilePtrL, DosSetFileSizeL,
// DosCopyPermissions, DosResetBuffer, DosClose.
//
// A handle (HFILE) names a slot of our own table (handletable.h). Every
// descriptor is opened close-on-exec, so a child program never inherits a
// file or, worse, its lock.
//
// Share modes are open-file-description locks on the whole file. They belong
// to the open file, not to the process, so two handles of this process
// exclude each other just as two processes do. A lock held elsewhere is
// polled for with short sleeps up to a deadline. Once a lock is held the
// name is checked to still refer to the locked file; a rewrite that renamed
// a new file over the name in the meantime makes us open the name again.
// A handle that denies nothing takes no lock, so plain readers are never
// kept out and never wait.
//
// Every open is made with O_NONBLOCK, so a pipe or a device under a data
// file's name cannot keep it waiting, and the descriptor is then checked to
// be a regular file. Regular files ignore O_NONBLOCK, so it stays set.
//
// The new-file form makes its file with O_CREAT | O_EXCL | O_NOFOLLOW: what
// the name held before is removed first, and only once no other handle
// holds a share lock on it (another copy of the program still writing its
// NEW.DAT or PRINT.DAT). So its writes only ever land in a file this open
// has just made, never through a symbolic link into someone else's file.
//
// Read-only handles read through a buffer so that reading a file record by
// record costs few system calls. The file position the caller sees is the
// descriptor's position less what is still buffered.
//
// The table is not guarded: the program has one thread.
#include "platform/system/handletable.h"
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using dosinternal::Doing;
using dosinternal::FromErrno;
using dosinternal::WriteAll;

namespace
{

// Flags of every open: no descriptor leaks into a child program, no device
// becomes our terminal, no pipe or device makes the open wait.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Large enough that a scan of a log of 133-byte records costs about what
// reading it in big blocks costs; small enough to keep per handle.
constexpr size_t kReadAheadBytes = 64 * 1024;
// How long an open waits for a share lock held by someone else; the old
// system's users saw about this long before "the file is in use".
constexpr auto kLockWait = std::chrono::milliseconds(2000);
// How often an open goes round again when a file appears or vanishes
// between its two tries.
constexpr int kReopenTries = 8;

struct OpenFile {
    int fd = -1;
    bool inUse = false;
    USHORT generation = 0;
    bool canRead = false;
    bool canWrite = false;
    std::unique_ptr<unsigned char[]> ahead; // read-ahead buffer (read-only handles)
    size_t aheadPos = 0;                    // next unread byte in ahead
    size_t aheadLen = 0;                    // bytes held in ahead
};

dosinternal::HandleTable<OpenFile> files;

OpenFile *Lookup(HFILE h)
{
    return files.Lookup(h);
}

// Takes a free slot for fd; NULLHANDLE when the table is full.
HFILE AddHandle(int fd, bool canRead, bool canWrite)
{
    OpenFile *f = nullptr;
    HFILE h = files.Add(&f);
    if (h == NULLHANDLE)
        return NULLHANDLE;
    f->fd = fd;
    f->canRead = canRead;
    f->canWrite = canWrite;
    f->aheadPos = f->aheadLen = 0;
    if (canRead && !canWrite) {
        if (!f->ahead)
            f->ahead.reset(new unsigned char[kReadAheadBytes]);
    } else {
        f->ahead.reset();
    }
    return h;
}

void CloseQuietly(int fd)
{
    int saved = errno;
    sys::Close(fd);
    errno = saved;
}

// The result of an open that failed with err. A pipe without a reader or a
// device without its hardware (ENXIO, ENODEV), or a folder opened for
// writing (EISDIR), is no regular file.
APIRET OpenFailure(int err)
{
    if (err == ENXIO || err == ENODEV || err == EISDIR)
        return ERROR_NOT_REGULAR_FILE;
    return FromErrno(err);
}

// What the open descriptor fd refers to, which must be a regular file.
APIRET CheckRegular(int fd, struct stat *st)
{
    if (sys::Fstat(fd, st) != 0)
        return FromErrno(errno);
    return S_ISREG(st->st_mode) ? NO_ERROR : ERROR_NOT_REGULAR_FILE;
}

APIRET LockWithin(int fd, short type, std::chrono::steady_clock::time_point deadline);
APIRET AloneWithin(int fd, std::chrono::steady_clock::time_point deadline);

// Removes what the name holds so that the new-file form can make its file.
// A symbolic link goes at once (the link, not what it points to); a regular
// file only once no other handle holds a share lock on it; anything else
// stays and the result is ERROR_NOT_REGULAR_FILE. NO_ERROR also when the
// name went away meanwhile.
APIRET RemoveForNewFile(const char *name, std::chrono::steady_clock::time_point deadline)
{
    struct stat st = {};
    if (sys::Lstat(name, &st) != 0)
        return errno == ENOENT ? NO_ERROR : FromErrno(errno);
    if (!S_ISLNK(st.st_mode)) {
        if (!S_ISREG(st.st_mode))
            return ERROR_NOT_REGULAR_FILE;
        int fd = sys::Open(name, O_RDONLY | O_NOFOLLOW | kOpenFlags);
        if (fd < 0)
            return errno == ENOENT || errno == ELOOP ? NO_ERROR : OpenFailure(errno); // changed meanwhile
        APIRET rc = CheckRegular(fd, &st);
        // A reading lock waits for a writer's lock, and is held while the
        // name goes, so that nobody takes the file meanwhile; a reader that
        // keeps writers out is waited for too, as a writer would wait.
        if (rc == NO_ERROR)
            rc = LockWithin(fd, F_RDLCK, deadline);
        if (rc == NO_ERROR)
            rc = AloneWithin(fd, deadline);
        if (rc != NO_ERROR) {
            CloseQuietly(fd);
            return rc;
        }
        APIRET removed =
            sys::Unlink(name) == 0 || errno == ENOENT ? NO_ERROR : FromErrno(errno, Doing::Writing);
        CloseQuietly(fd);
        return removed;
    }
    if (sys::Unlink(name) != 0 && errno != ENOENT)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

// Opens an existing file or creates a new one as the open actions say.
// *created tells which, *replaced whether the new-file form removed
// something first; on failure returns -1 with *rc set.
int OpenOrCreate(const char *name, int access, ULONG ifExists, ULONG ifNew,
                 std::chrono::steady_clock::time_point deadline, bool *created, bool *replaced, APIRET *rc)
{
    // A file may appear or vanish between our two tries: go round again.
    for (int round = 0; round < kReopenTries; ++round) {
        if (ifExists == OPEN_ACTION_OPEN_IF_EXISTS) {
            int fd = sys::Open(name, access);
            if (fd >= 0) {
                *created = false;
                return fd;
            }
            if (errno != ENOENT || ifNew != OPEN_ACTION_CREATE_IF_NEW) {
                *rc = OpenFailure(errno);
                return -1;
            }
        }
        if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && ifNew != OPEN_ACTION_CREATE_IF_NEW) {
            // Replace only what exists.
            struct stat st = {};
            if (sys::Lstat(name, &st) != 0) {
                *rc = FromErrno(errno);
                return -1;
            }
        }
        int fd = sys::Open(name, access | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            *created = true;
            return fd;
        }
        if (errno != EEXIST || ifExists == OPEN_ACTION_FAIL_IF_EXISTS) {
            *rc = OpenFailure(errno);
            return -1;
        }
        if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS) {
            *rc = RemoveForNewFile(name, deadline);
            if (*rc != NO_ERROR)
                return -1;
            *replaced = true;
        }
    }
    *rc = ERROR_SHARING_VIOLATION;
    return -1;
}

// Takes the share lock, waiting until deadline for another holder.
APIRET LockWithin(int fd, short type, std::chrono::steady_clock::time_point deadline)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        fl.l_pid = 0; // required for open-file-description locks
        if (sys::FcntlLock(fd, F_OFD_SETLK, &fl) == 0)
            return NO_ERROR;
        int err = errno;
        if (err == EINTR)
            continue;
        if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)
            return NO_ERROR; // a file system without such locks: go on unprotected
        if (err != EAGAIN && err != EACCES)
            return FromErrno(err);
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return ERROR_SHARING_VIOLATION;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Waits until no handle but fd's holds a share lock on its file.
APIRET AloneWithin(int fd, std::chrono::steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        struct flock fl = {};
        fl.l_type = F_WRLCK; // conflicts with every lock but our own
        fl.l_whence = SEEK_SET;
        if (sys::FcntlLock(fd, F_OFD_GETLK, &fl) != 0) {
            if (errno == EINTR)
                continue;
            if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                return NO_ERROR; // no such locks here: nobody holds one
            return FromErrno(errno);
        }
        if (fl.l_type == F_UNLCK)
            return NO_ERROR;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return ERROR_SHARING_VIOLATION;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Whether name still refers to the file `open` (the descriptor's).
APIRET StillNamed(const struct stat &open, const char *name, bool *same)
{
    struct stat named = {};
    if (sys::Stat(name, &named) != 0) {
        if (errno != ENOENT)
            return FromErrno(errno);
        *same = false;
        return NO_ERROR;
    }
    *same = open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    return NO_ERROR;
}

} // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE pHf, PULONG pulAction, ULONG cbFile, ULONG, ULONG fsOpenFlags,
               ULONG fsOpenMode, const void *)
{
    if (pHf)
        *pHf = NULLHANDLE;
    if (!pszFileName || !*pszFileName || !pHf || !dosinternal::ValidOpenArguments(fsOpenFlags, fsOpenMode))
        return ERROR_INVALID_PARAMETER;
    ULONG ifExists = fsOpenFlags & 0x000F;
    ULONG ifNew = fsOpenFlags & 0x00F0;
    ULONG access = fsOpenMode & 0x0007;
    bool canRead = access != OPEN_ACCESS_WRITEONLY;
    bool canWrite = access != OPEN_ACCESS_READONLY;
    int flags = (canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY) | kOpenFlags;
    bool share = (fsOpenMode & 0x0070) != OPEN_SHARE_DENYNONE;
    auto deadline = std::chrono::steady_clock::now() + kLockWait;

    // Following a name that another copy's rewrite replaced under us counts
    // against the same wait as the lock: each round means that copy renamed
    // a new version into place meanwhile.
    bool replaced = false;
    for (;;) {
        APIRET rc = NO_ERROR;
        bool created = false;
        int fd = OpenOrCreate(pszFileName, flags, ifExists, ifNew, deadline, &created, &replaced, &rc);
        if (fd < 0)
            return rc;
        struct stat opened = {};
        rc = CheckRegular(fd, &opened);
        if (rc != NO_ERROR) {
            CloseQuietly(fd);
            return rc;
        }
        if (share) {
            // A writer denies other writers; a reader that denies writing
            // shares with other such readers.
            rc = LockWithin(fd, canWrite ? F_WRLCK : F_RDLCK, deadline);
            bool same = true;
            if (rc == NO_ERROR)
                rc = StillNamed(opened, pszFileName, &same);
            if (rc != NO_ERROR) {
                CloseQuietly(fd);
                return rc;
            }
            if (!same) {
                CloseQuietly(fd); // a rewrite replaced the file: follow the name
                if (std::chrono::steady_clock::now() >= deadline)
                    return ERROR_SHARING_VIOLATION;
                continue;
            }
        }
        if (created && cbFile > 0 && sys::Ftruncate(fd, cbFile) != 0) {
            rc = FromErrno(errno, Doing::Writing);
            CloseQuietly(fd);
            return rc;
        }
        HFILE h = AddHandle(fd, canRead, canWrite);
        if (h == NULLHANDLE) {
            CloseQuietly(fd);
            return ERROR_TOO_MANY_OPEN_FILES;
        }
        *pHf = h;
        if (pulAction)
            *pulAction = !created ? FILE_EXISTED : replaced ? FILE_TRUNCATED : FILE_CREATED;
        return NO_ERROR;
    }
}

namespace
{

// Reads exactly n bytes or up to the end of the file straight from fd. On a
// failure the descriptor goes back to where it was.
APIRET ReadFully(int fd, unsigned char *to, size_t n, size_t *got)
{
    size_t done = 0;
    while (done < n) {
        ssize_t r = sys::Read(fd, to + done, n - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            APIRET rc = FromErrno(errno, Doing::Reading);
            if (done > 0)
                sys::Lseek(fd, -static_cast<off_t>(done), SEEK_CUR);
            return rc;
        }
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    *got = done;
    return NO_ERROR;
}

// A read of a read-only handle. Requests that fit the buffer are served from
// it, refilled as needed; bytes stay buffered until delivered, so a failed
// refill consumes nothing.
APIRET ReadAhead(OpenFile &f, unsigned char *to, size_t n, size_t *got)
{
    size_t held = f.aheadLen - f.aheadPos;
    if (held >= n) {
        std::memcpy(to, f.ahead.get() + f.aheadPos, n);
        f.aheadPos += n;
        *got = n;
        return NO_ERROR;
    }
    if (n > kReadAheadBytes) {
        // Larger than the buffer: hand over what is held, read the rest
        // straight into the caller's buffer.
        std::memcpy(to, f.ahead.get() + f.aheadPos, held);
        size_t direct = 0;
        APIRET rc = ReadFully(f.fd, to + held, n - held, &direct);
        if (rc != NO_ERROR)
            return rc;
        f.aheadPos = f.aheadLen = 0;
        *got = held + direct;
        return NO_ERROR;
    }
    std::memmove(f.ahead.get(), f.ahead.get() + f.aheadPos, held);
    f.aheadPos = 0;
    f.aheadLen = held;
    while (f.aheadLen < n) {
        ssize_t r = sys::Read(f.fd, f.ahead.get() + f.aheadLen, kReadAheadBytes - f.aheadLen);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return FromErrno(errno, Doing::Reading);
        }
        if (r == 0)
            break; // end of file: deliver what there is
        f.aheadLen += static_cast<size_t>(r);
    }
    size_t take = std::min(n, f.aheadLen);
    std::memcpy(to, f.ahead.get(), take);
    f.aheadPos = take;
    *got = take;
    return NO_ERROR;
}

} // namespace

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    if (pcbActual)
        *pcbActual = 0;
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckRead(f, pBuffer, cbRead, pcbActual); rc != NO_ERROR)
        return rc;
    if (cbRead == 0)
        return NO_ERROR;
    size_t got = 0;
    auto *to = static_cast<unsigned char *>(pBuffer);
    APIRET rc = f->ahead ? ReadAhead(*f, to, cbRead, &got) : ReadFully(f->fd, to, cbRead, &got);
    if (rc == NO_ERROR)
        *pcbActual = static_cast<ULONG>(got);
    return rc;
}

APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual)
{
    if (pcbActual)
        *pcbActual = 0;
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckWrite(f, pBuffer, cbWrite); rc != NO_ERROR)
        return rc;
    size_t done = 0;
    APIRET rc = WriteAll(f->fd, pBuffer, cbWrite, &done);
    if (pcbActual)
        *pcbActual = static_cast<ULONG>(done);
    return rc;
}

APIRET DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method, PLONGLONG pibActual)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    int whence = method == FILE_BEGIN     ? SEEK_SET
                 : method == FILE_CURRENT ? SEEK_CUR
                 : method == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0)
        return ERROR_INVALID_PARAMETER;
    off_t offset = ib;
    if (whence == SEEK_CUR)
        offset -= static_cast<off_t>(f->aheadLen - f->aheadPos); // the caller's position is behind ours
    off_t at = sys::Lseek(f->fd, offset, whence);
    if (at < 0)
        return FromErrno(errno);
    f->aheadPos = f->aheadLen = 0;
    if (pibActual)
        *pibActual = at;
    return NO_ERROR;
}

APIRET DosSetFileSizeL(HFILE hFile, LONGLONG cbSize)
{
    OpenFile *f = Lookup(hFile);
    if (APIRET rc = dosinternal::CheckSetSize(f, cbSize); rc != NO_ERROR)
        return rc;
    if (sys::Ftruncate(f->fd, cbSize) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosCopyPermissions(HFILE hFrom, HFILE hTo)
{
    OpenFile *from = Lookup(hFrom);
    OpenFile *to = Lookup(hTo);
    if (!from || !to)
        return ERROR_INVALID_HANDLE;
    struct stat st = {};
    if (sys::Fstat(from->fd, &st) != 0)
        return FromErrno(errno);
    if (sys::Fchmod(to->fd, st.st_mode & 0777) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosResetBuffer(HFILE hFile)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (sys::Fsync(f->fd) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosClose(HFILE hFile)
{
    OpenFile *f = Lookup(hFile);
    if (!f)
        return ERROR_INVALID_HANDLE;
    int fd = f->fd;
    f->fd = -1;
    f->aheadPos = f->aheadLen = 0;
    files.Release(*f);
    // The handle is gone whatever close says; an error here means data
    // written earlier may not have reached the disk.
    if (sys::Close(fd) != 0)
        return FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}
