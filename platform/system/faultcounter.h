// The counter behind the fault injection of platform/system/syscalls.h,
// shared by every backend's system-call wrappers; private to platform/system.
// Plain types only, so that the Win32 wrappers, which see <windows.h> and
// not dos.h, include it too.
#pragma once

namespace syscall_faults
{
namespace counter
{

// What the wrapper of a system call does.
enum class Fate {
    Run,   // the call runs as usual
    Fail,  // the call fails with *err (a POSIX error number)
    Short, // a write puts about half its bytes (the next write finds the disk full)
};

// Whether calls are being counted: the one test a wrapper makes while no
// test has armed anything.
extern bool counting;

// Whether flushes return at once (SkipFlushes).
extern bool skipFlushes;

// Numbers and names the call about to run and decides its fate. A Kill
// fault ends the process here (EndThisProcess).
Fate Count(const char *name, bool isWrite, int *err);

// Provided by each backend: ends this process at once, as a crash would.
[[noreturn]] void EndThisProcess();

// The wrapper's one test: Fate::Run unless counting.
inline Fate Intercept(const char *name, int *err, bool isWrite = false)
{
    if (__builtin_expect(counting, false))
        return Count(name, isWrite, err);
    return Fate::Run;
}

} // namespace counter
} // namespace syscall_faults
