// The states a power cut may leave in the working directory while an
// operation runs, worked out from a trace of its file-system calls.
//
// A run is traced through the POSIX backend's system-call table: each call
// that changes the files (a create, a write, a truncation, a flush of a
// file or of the folder, a rename, a link, an unlink) is noted as one step
// over numbered files (inodes). The steps are then replayed into a model
// of the folder, and at every point between two steps the model lists what
// the disk may hold after a power cut there, under one of two sets of rules:
//   - Ext4Ordered (ext4, data=ordered): name changes reach the disk in the
//     order they were made, as a prefix of those since the last commit (a
//     flush of any file or of the folder commits all earlier ones); the
//     data a file gained since its last flush persists as a prefix cut at
//     a page boundary (4096 bytes), all of it, or none of it.
//   - Weak (what POSIX promises): a name change persists only once the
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

// Traces the file-system calls made between Start and Stop by putting
// recording calls into sys::table (the real calls still run, except the
// flushes, which are only noted). `files` are the files the working
// directory holds at the start. A step for which `drop` says true is run
// but left out of the trace (a flush taken out: a planted fault).
void Start(const Files &files, std::function<bool(const Step &, const std::string &nameNow)> drop = {});
std::vector<Step> Stop();

enum class Model { Ext4Ordered, Weak };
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
