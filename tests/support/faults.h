// The faults the fault tests inject at a system call, in one table for all
// of them: the walk over every file operation, the crash walk and the
// rewrite's own fault tests.
#pragma once

#include <string>
#include <vector>

#include "platform/system/syscalls.h"

namespace testfaults
{

struct FaultCase {
    const char *label;
    int err; // the errno the call fails with
    syscall_faults::Fault kind;
};

// The faults a call can meet, by its name ("write", "rename" ...): an I/O
// error at every call, and at each call what it can meet besides (a full
// disk, a short write, a refused link or rename, no free descriptor ...).
std::vector<FaultCase> FaultsAt(const std::string &call);

// Whether an operation must report the fault: a hard failure (an I/O error,
// a full disk, a short write) of a call that moves data or names is never
// absorbed. A refused link or no-replace rename only sends the program down
// its other road.
bool MustBeReported(const std::string &call, const FaultCase &fault);

// The process killed before the call runs.
inline constexpr FaultCase KILL = {"killed", 0, syscall_faults::Fault::Kill};

// Arms fault at the nth system call from now on (and counts from here).
inline void Arm(unsigned long nth, const FaultCase &fault)
{
    syscall_faults::FailAt(nth, fault.err, fault.kind);
}

} // namespace testfaults
