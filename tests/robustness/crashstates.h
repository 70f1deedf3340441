// The states a power cut may leave in the working directory while an
// operation runs, worked out from a trace of its file-system calls.
//
// A run is traced through the backend's system calls (see Start): each call
// that changes the files (a create, a write, a truncation, a flush of a
// file or of the folder, a rename, a link, an unlink) is noted as one step
// over numbered files (inodes). The steps are then replayed into a model
// of the folder, and at every point between two steps the model lists what
// the disk may hold after a power cut there, under one of two sets of rules:
//   - Ext4Ordered (ext4, data=ordered): name changes reach the disk in the
//     order they were made, as a prefix of those since the last commit (a
//     flush of any file or of the folder commits all earlier ones); the
//     data a file gained since its last flush persists as a prefix cut at
//     a page boundary (4096 bytes), all of it, or none of it. On the Win32
//     trace it stands for a journal that writes the name changes in order
//     and commits them at any flush (as NTFS's log does, though Windows
//     does not promise it).
//   - Weak (what POSIX promises, and what Windows documents; see Start for
//     how the Win32 calls map onto it): a name change persists only once the
//     folder is flushed after it; before that any subset of them may
//     persist (applied in the order they were made), and data not flushed
//     may persist in part (cut at any 512-byte sector, or in the middle),
//     not at all, or as a length whose bytes never arrived (zeros).
// Nothing of this runs in the program: it is a test's model of a disk.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace crashstates
{

using File = std::optional<std::string>;
using Files = std::map<std::string, File>; // by name; nullopt: no such file

struct Step {
    enum class Kind { Create, Write, Truncate, FileSync, DirSync, Rename, Link, Unlink } kind;
    std::string name;     // Create, Rename (from), Link (the new name), Unlink
    std::string to;       // Rename
    int inode = -1;       // Create, Write, Truncate, FileSync, Link
    std::uint64_t at = 0; // Write: the offset; Truncate: the new length
    std::string bytes;    // Write
    std::string Describe() const;
};

// Traces the file-system calls made between Start and Stop. `files` are the
// files the working directory holds at the start. A step for which `drop`
// says true is run but left out of the trace (a flush taken out: a planted
// fault). Each backend has its recorder:
//   - POSIX (crashtrace_posix.cpp) puts recording calls into sys::table;
//     the real calls still run, except the flushes, which are only noted.
//   - Win32 (crashtrace_win32.cpp) follows the backend's wrappers through
//     wsys::trace. A MoveFileExW with MOVEFILE_WRITE_THROUGH is on the disk
//     when it returns, with every name change made before it: it is noted
//     as the rename and then a flush of the folder. A rename through
//     SetFileInformationByHandle, a CreateHardLinkW and a DeleteFileW have
//     no write-through: like an unsynced rename, link or unlink, they
//     persist only at the next flush of the folder (FlushFileBuffers of a
//     folder handle) or write-through move. A file's data persists at its
//     FlushFileBuffers. These are the rules of the two models below.
void Start(const Files &files, std::function<bool(const Step &, const std::string &nameNow)> drop = {});
std::vector<Step> Stop();

// What the recorders share: the folder as the traced calls left it, by
// name and inode, and the steps noted (Start and Stop call Begin and End).
namespace trace
{
void Begin(const Files &files, std::function<bool(const Step &, const std::string &nameNow)> drop);
std::vector<Step> End();
// The inode of a file opened by name: a new one when the trace knows no
// such name and the open may create it; -1 for a file the trace does not
// follow. truncated: a known file emptied as it opened.
int Opened(const std::string &name, bool mayCreate, bool truncated);
void Written(int inode, std::uint64_t at, std::string bytes);
void Truncated(int inode, std::uint64_t length);
void Flushed(int inode);
void FolderFlushed();
void Renamed(const std::string &from, const std::string &to);
void Linked(const std::string &existing, const std::string &name);
void Unlinked(const std::string &name);
} // namespace trace

enum class Model { Ext4Ordered, Weak };
// The model's name, as the rules stand on this backend (on Windows the
// ordered one is a journal's order, the weak one what Windows documents).
const char *ModelName(Model model);

// A state the disk may hold after a power cut, and whether the cut came
// after the whole trace (the operation had reported its result).
struct CrashState {
    Files files;
    bool afterEnd = false;
};

// Every distinct state a power cut may leave at any point of the trace,
// starting from `files`; where there are more than `limit`, `limit` of
// them drawn with a fixed seed (states after the end are always kept).
// *all receives how many there were.
std::vector<CrashState> States(const Files &files, const std::vector<Step> &steps, Model model,
                               std::size_t limit, std::size_t *all);

} // namespace crashstates
