// The Win32 recorder of crashstates.h: follows the backend's wrappers
// through wsys::trace, mapping handles to the files they were opened on.
#include <map>

#include "platform/system/win32/wsys.h"
#include "tests/robustness/crashstates.h"

namespace crashstates
{

namespace
{

constexpr int DIRECTORY = -2; // a handle of the folder itself

std::map<wsys::Handle, int> inodeOf; // handle -> inode (or DIRECTORY)

// Calls that carry names are handled first; the rest are matched by handle, and one whose handle
// is not in the map is ignored.
void Record(const wsys::Traced &call)
{
    const std::string what = call.call;
    if (what == "open") {
        const int inode =
            call.folder ? DIRECTORY : trace::Opened(wsys::ToUtf8(*call.name), call.created, false);
        // Handle values are reused: an entry left from an earlier file would take this one's
        // writes.
        if (inode == -1)
            inodeOf.erase(call.handle);
        else
            inodeOf[call.handle] = inode;
        return;
    }
    if (what == "rename") {
        trace::Renamed(wsys::ToUtf8(*call.name), wsys::ToUtf8(*call.to));
        // Noted after the rename, because a folder flush commits only the name changes before it.
        if (call.writeThrough)
            trace::FolderFlushed();
        return;
    }
    if (what == "link") {
        // For a link, call.to is the existing file and call.name the new one, so they are passed
        // the other way round than for a rename.
        trace::Linked(wsys::ToUtf8(*call.to), wsys::ToUtf8(*call.name));
        return;
    }
    if (what == "unlink") {
        trace::Unlinked(wsys::ToUtf8(*call.name));
        return;
    }
    auto it = inodeOf.find(call.handle);
    if (it == inodeOf.end())
        return;
    // Copied out because a close erases the entry. For the folder only close and fsync count, so
    // -2 never reaches the trace as an inode.
    const int inode = it->second;
    if (what == "close")
        inodeOf.erase(it);
    else if (what == "fsync" && inode == DIRECTORY)
        trace::FolderFlushed();
    else if (inode == DIRECTORY)
        return;
    else if (what == "fsync")
        trace::Flushed(inode);
    else if (what == "write")
        trace::Written(inode, call.at, std::string(static_cast<const char *>(call.bytes), call.count));
    else if (what == "ftruncate")
        trace::Truncated(inode, call.at);
}

} // namespace

void Start(const Files &files, std::function<bool(const Step &, const std::string &)> drop)
{
    trace::Begin(files, std::move(drop));
    inodeOf.clear();
    wsys::trace = Record;
}

std::vector<Step> Stop()
{
    // Unhooked before the trace ends, so that no later call is added to it.
    wsys::trace = nullptr;
    inodeOf.clear();
    return trace::End();
}

} // namespace crashstates
