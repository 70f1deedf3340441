/*
 * Decides which errors are tried at each system call and which of them the program has to report.
 * FaultsAt gives the cases to inject, and MustBeReported judges one of them afterwards.
 */
#include "tests/support/faults.h"

#include <cerrno>

namespace testfaults
{

using syscall_faults::Fault;

std::vector<FaultCase> FaultsAt(const std::string &call)
{
    const FaultCase eio{"EIO", EIO, Fault::Error}, enospc{"ENOSPC", ENOSPC, Fault::Error};
    if (call == "write")
        return {eio, enospc, {"short write", ENOSPC, Fault::ShortWrite}};
    if (call == "fsync")
        return {eio, enospc};
    if (call == "link")
        return {eio, enospc, {"EPERM (no links here)", EPERM, Fault::Error}};
    if (call == "renameat2")
        return {eio, enospc, {"EINVAL (no no-replace rename here)", EINVAL, Fault::Error}};
    if (call == "rename")
        return {eio, enospc, {"EXDEV", EXDEV, Fault::Error}};
    if (call == "open")
        return {eio, enospc, {"EACCES", EACCES, Fault::Error}, {"EMFILE", EMFILE, Fault::Error}};
    if (call == "unlink")
        return {eio, {"EACCES", EACCES, Fault::Error}};
    if (call == "fcntl")
        return {{"ENOLCK", ENOLCK, Fault::Error}};
    // Calls not named above, such as read, get the I/O error alone.
    return {eio};
}

bool MustBeReported(const std::string &call, const FaultCase &fault)
{
    // Both the fault and the call must qualify. ENOSPC at write has to be reported, but EPERM at
    // link does not, nor does EIO at unlink, which is not in the list.
    bool hard = fault.err == EIO || fault.err == ENOSPC || fault.kind == Fault::ShortWrite;
    return hard && (call == "read" || call == "write" || call == "fsync" || call == "rename" ||
                    call == "renameat2" || call == "link");
}

} // namespace testfaults
