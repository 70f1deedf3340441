// What the fault and crash walks share: the file systems they run on and
// the fixture that puts the system-call table back after each test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "tests/robustness/operations.h"
#include "tests/support/tempdir.h"

namespace robustness
{

// A file system as the walks see it. The second kind has neither hard
// links nor a rename that refuses an existing name, so the backup is made
// as a copy and a move checks for the target first: the other road through
// the same operations.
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

// Runs each test on the machine's own calls but for fsync, which returns at
// once: the walks count it and make it fail like any other call, but its
// real work (the data surviving a power cut) cannot be seen from a running
// system, and a thousand real flushes would take minutes.
// got, with a data file that is empty where expected has none taken as
// missing: an append that created the file and then failed leaves it empty,
// and an empty data file reads exactly as a missing one.
Snapshot EmptyAsMissing(Snapshot got, const Snapshot &expected);

class Walk : public testsupport::InTempDir
{
  protected:
    void SetUp() override { Use(FileSystems().front()); }
    void TearDown() override
    {
        syscall_faults::Clear();
        sys::table = saved;
    }
    void Use(const FileSystem &fs)
    {
        sys::table = saved;
        sys::table.fsync = [](int) { return 0; };
        if (fs.install)
            fs.install();
    }
    const sys::Table saved = sys::table;
};

} // namespace robustness
