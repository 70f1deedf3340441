// Fault injection for the file and process services: a test control, inert
// until a test arms it.
//
// Every system call that the file and process services make (open, read,
// write, fsync, rename, link, unlink, fcntl, stat, the child-program calls
// ...) goes through one table of the backend (for POSIX,
// platform/system/posix/syscalltable.h). Tests use this header to count
// those calls and to make the nth one fail as a full disk, an I/O error, a
// short write or a crash would, without root tricks or special file
// systems. Faults are named by POSIX error numbers on every backend; a
// backend whose system speaks in other codes fails with its own code for
// the same condition. When nothing is armed the cost is one well-predicted
// branch per call.
//
// The counter and the fault are process-wide and not meant for threads; a
// forked child inherits them, which is how crash tests run.
#pragma once

namespace syscall_faults
{

enum class Fault {
    Error,      // the call does nothing and fails with the given errno
    ShortWrite, // a write puts about half of its bytes and returns that count,
                // and the next write fails with ENOSPC (a disk filling up);
                // at any call other than a write this acts as Error
    Kill,       // the process is killed (SIGKILL) before the call runs
};

// Resets the counter to 0 and counts every call from now on.
void StartCounting();

// The number of calls counted since StartCounting.
unsigned long Calls();

// Arms a fault and starts counting afresh (as StartCounting): the nth call
// from now on (1 for the very next) fails as kind says; errnoValue is the
// errno it fails with. One fault at a time; a later FailAt replaces it.
void FailAt(unsigned long nth, int errnoValue, Fault kind = Fault::Error);

// Disarms the fault and stops counting.
void Clear();

// Makes every flush (fsync, FlushFileBuffers) return at once without
// flushing, still counted and open to faults, until called with false;
// Clear leaves it as it is. For tests that run thousands of rewrites: a
// flush's work, the data surviving a power cut, cannot be seen from a
// running system, and so many real flushes would take minutes.
void SkipFlushes(bool skip);

// The name of the nth counted call ("write", "rename" ...), for test
// messages; "" when there was no such call.
const char *NameOfCall(unsigned long nth);

} // namespace syscall_faults
