// What the fault and crash walks share: the file systems they run on and
// the fixture that puts the system-call table back after each test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include "platform/system/posix/syscalltable.h"
#endif
#include "platform/system/syscalls.h"
#include "tests/robustness/operations.h"
#include "tests/support/tempdir.h"

namespace robustness
{

// A file system as the walks see it. The second kind (POSIX only: the
// Windows backend's calls cannot be replaced) has neither hard links nor a
// rename that refuses an existing name, so the backup is made as a copy
// and a move checks for the target first: the other road through the same
// operations.
struct FileSystem {
    const char *label;
    void (*install)(); // changes sys::table; null for the machine's own
};
const std::vector<FileSystem> &FileSystems();

// The system calls an undisturbed run of op makes from start, by name.
std::vector<std::string> CallsOf(const Operation &op, const Snapshot &start);

// The snapshot an operation must leave after k stages went through:
// NEW.DAT gone once a rewrite ran, no X.NBK.
Snapshot Expected(const Operation &op, const Snapshot &start, const Snapshot &state);

// got, with a data file that is empty where expected has none taken as
// missing: an append that created the file and then failed leaves it empty,
// and an empty data file reads exactly as a missing one.
Snapshot EmptyAsMissing(Snapshot got, const Snapshot &expected);

// Runs each test on the machine's own calls, with flushes that return at
// once (syscall_faults::SkipFlushes): the walks count them and make them
// fail like any other call, but their real work (the data surviving a power
// cut) cannot be seen from a running system, and a thousand real flushes
// would take minutes. On POSIX, Use puts in a file system's own calls.
class Walk : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        syscall_faults::SkipFlushes(true);
        Use(FileSystems().front());
    }
    void TearDown() override
    {
        syscall_faults::Clear();
        syscall_faults::SkipFlushes(false);
#ifndef _WIN32
        sys::table = saved;
#endif
    }
#ifndef _WIN32
    void Use(const FileSystem &fs)
    {
        sys::table = saved;
        if (fs.install)
            fs.install();
    }
    const sys::Table saved = sys::table;
#else
    void Use(const FileSystem &) {} // only the machine's own
#endif
};

} // namespace robustness
