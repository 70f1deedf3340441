// The POSIX recorder of crashstates.h: recording calls put into sys::table,
// each running the call it stands for and then noting what changed.
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include "platform/system/posix/syscalltable.h"
#include "tests/robustness/crashstates.h"

namespace crashstates
{

namespace
{

// Distinct from -1, which trace::Opened returns for a file it does not follow, and negative so
// that the >= 0 tests on writes and truncations pass the folder by.
constexpr int DIRECTORY = -2; // a descriptor of the folder itself

// The table as it stood before Start. The recording calls go through it, since a call through
// sys::table would lead back to themselves.
sys::Table saved;
std::map<int, int> inodeOf; // descriptor -> inode (or DIRECTORY)

// The recording calls: errno is kept as the real call left it.
int RecordOpen(const char *path, int flags, mode_t mode)
{
    const int fd = saved.open(path, flags, mode);
    if (fd < 0)
        return fd;
    if (flags & O_DIRECTORY) {
        inodeOf[fd] = DIRECTORY;
        return fd;
    }
    // This int hides the table of the same name until the function ends, so the real open has to
    // come before it.
    const int saved = errno;
    const int inode = trace::Opened(path, flags & O_CREAT, flags & O_TRUNC);
    if (inode >= 0)
        inodeOf[fd] = inode;
    errno = saved;
    return fd;
}

int RecordClose(int fd)
{
    // Forgotten on close, because a later open of a file that is not followed may get the same
    // number, and its writes would be noted on the old file.
    inodeOf.erase(fd);
    return saved.close(fd);
}

ssize_t RecordWrite(int fd, const void *buf, size_t n)
{
    auto it = inodeOf.find(fd);
    // Read before the write moves it. Only the bytes taken are noted: 200 asked for at offset 4000
    // with 96 written give a step at 4000 with 96 bytes.
    const off_t at = saved.lseek(fd, 0, SEEK_CUR);
    const ssize_t written = saved.write(fd, buf, n);
    if (written > 0 && it != inodeOf.end() && it->second >= 0 && at >= 0) {
        const int saved = errno;
        trace::Written(it->second, static_cast<std::uint64_t>(at),
                       std::string(static_cast<const char *>(buf), static_cast<std::size_t>(written)));
        errno = saved;
    }
    return written;
}

int RecordTruncate(int fd, off_t size)
{
    const int r = saved.ftruncate(fd, size);
    auto it = inodeOf.find(fd);
    if (r == 0 && it != inodeOf.end() && it->second >= 0)
        trace::Truncated(it->second, static_cast<std::uint64_t>(size));
    return r;
}

// Flushes are only noted: what they do is what the model works out.
int RecordSync(int fd)
{
    auto it = inodeOf.find(fd);
    // A descriptor that is not followed reports success too, with no real flush.
    if (it == inodeOf.end())
        return 0;
    if (it->second == DIRECTORY)
        trace::FolderFlushed();
    else
        trace::Flushed(it->second);
    return 0;
}

int RecordRename(const char *from, const char *to)
{
    const int r = saved.rename(from, to);
    if (r == 0)
        trace::Renamed(from, to);
    return r;
}

int RecordRenameNoReplace(const char *from, const char *to)
{
    const int r = saved.renameNoReplace(from, to);
    if (r == 0)
        trace::Renamed(from, to);
    return r;
}

int RecordLink(const char *existing, const char *name)
{
    const int r = saved.link(existing, name);
    if (r == 0)
        trace::Linked(existing, name);
    return r;
}

int RecordUnlink(const char *path)
{
    const int r = saved.unlink(path);
    if (r == 0)
        trace::Unlinked(path);
    return r;
}

} // namespace

void Start(const Files &files, std::function<bool(const Step &, const std::string &)> drop)
{
    trace::Begin(files, std::move(drop));
    // Start must not run twice without Stop between: the second copy would hold the recording
    // calls, which would then call themselves without end.
    saved = sys::table;
    inodeOf.clear();
    sys::table.open = RecordOpen;
    sys::table.close = RecordClose;
    sys::table.write = RecordWrite;
    sys::table.ftruncate = RecordTruncate;
    sys::table.fsync = RecordSync;
    sys::table.rename = RecordRename;
    sys::table.renameNoReplace = RecordRenameNoReplace;
    sys::table.link = RecordLink;
    sys::table.unlink = RecordUnlink;
}

std::vector<Step> Stop()
{
    // Puts back every entry, so a change made to sys::table since Start is undone.
    sys::table = saved;
    return trace::End();
}

} // namespace crashstates
