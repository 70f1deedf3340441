// The fault injection of the system-call wrappers: the counter, the names
// of the calls counted, and the one fault armed (platform/system/syscalls.h).
// The same on every backend; the wrappers turn a failure's POSIX error
// number into their own system's code.
#include "platform/system/faultcounter.h"
#include "platform/system/syscalls.h"

#include <cerrno>
#include <cstdio>
#include <vector>

namespace syscall_faults
{

namespace
{

unsigned long calls = 0;
unsigned long failAt = 0; // 0: nothing armed
int failErrno = 0;
Fault failKind = Fault::Error;
bool nextWriteFullDisk = false; // set by a short write
std::vector<const char *> names;

} // namespace

namespace counter
{

bool counting = false;
bool skipFlushes = false;

Fate Count(const char *name, bool isWrite, int *err)
{
    ++calls;
    names.push_back(name);
    if (isWrite && nextWriteFullDisk) {
        nextWriteFullDisk = false;
        *err = ENOSPC;
        return Fate::Fail;
    }
    if (calls != failAt)
        return Fate::Run;
    switch (failKind) {
    case Fault::Kill:
        std::fflush(nullptr);
        EndThisProcess();
    case Fault::ShortWrite:
        if (isWrite) {
            nextWriteFullDisk = true;
            return Fate::Short;
        }
        break;
    case Fault::Error:
        break;
    }
    *err = failErrno;
    return Fate::Fail;
}

} // namespace counter

void StartCounting()
{
    counter::counting = true;
    calls = 0;
    nextWriteFullDisk = false;
    names.clear();
}

unsigned long Calls()
{
    return calls;
}

void FailAt(unsigned long nth, int errnoValue, Fault kind)
{
    StartCounting();
    failAt = nth;
    failErrno = errnoValue;
    failKind = kind;
}

void Clear()
{
    counter::counting = false;
    failAt = 0;
    failErrno = 0;
    failKind = Fault::Error;
    nextWriteFullDisk = false;
    names.clear();
}

void SkipFlushes(bool skip)
{
    counter::skipFlushes = skip;
}

const char *NameOfCall(unsigned long nth)
{
    if (nth == 0 || nth > names.size())
        return "";
    return names[nth - 1];
}

} // namespace syscall_faults
