// Failures of system calls, injected through the call table: every result
// code says what happened, nothing is half done where it must not be, and
// nothing leaks.
#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "tests/platform/system/dosfixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace dostest;
using syscall_faults::Fault;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

class Faults : public testsupport::InTempDir
{
  protected:
    void TearDown() override
    {
        syscall_faults::Clear();
        sys::table = saved;
    }
    sys::Table saved = sys::table;
};

TEST_F(Faults, WriteReportsAFullDiskAnIOErrorAndAShortWrite)
{
    struct Case {
        int err;
        Fault kind;
        APIRET rc;
        ULONG written;
    } cases[] = {
        {ENOSPC, Fault::Error, ERROR_DISK_FULL, 0},   {EDQUOT, Fault::Error, ERROR_DISK_FULL, 0},
        {EFBIG, Fault::Error, ERROR_DISK_FULL, 0},    {EIO, Fault::Error, ERROR_WRITE_FAULT, 0},
        {0, Fault::ShortWrite, ERROR_DISK_FULL, 500}, {EINTR, Fault::Error, NO_ERROR, 1000},
    };
    const std::string data(1000, 'd');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind == Fault::ShortWrite ? std::string("short write") : std::strerror(c.err));
        HFILE h = NULLHANDLE;
        ASSERT_EQ(Open("W.DAT", kNewFile, &h), NO_ERROR);
        syscall_faults::FailAt(1, c.err, c.kind);
        ULONG n = 12345;
        EXPECT_EQ(DosWrite(h, data.data(), 1000, &n), c.rc);
        EXPECT_EQ(n, c.written);
        syscall_faults::Clear();
        EXPECT_EQ(DosClose(h), NO_ERROR);
        EXPECT_EQ(ReadFile("W.DAT"), data.substr(0, c.written));
    }
}

// A write that puts nothing is retried once; a second one in a row is a
// full disk. DosWrite and the services' own copies follow the same rule.
int zeroWritesLeft = 0;
ssize_t WriteTakingNothingAtFirst(int fd, const void *bytes, size_t n)
{
    if (zeroWritesLeft > 0) {
        --zeroWritesLeft;
        return 0;
    }
    return ::write(fd, bytes, n);
}

TEST_F(Faults, AWriteThatTakesNothingTwiceIsAFullDiskForEveryWriter)
{
    sys::table.write = WriteTakingNothingAtFirst;
    sys::table.link = [](const char *, const char *) { return errno = EXDEV, -1; }; // copy instead
    const std::string data(1000, 'd');
    WriteFile("X.DAT", data);
    struct Case {
        int zeros;
        APIRET rc;
    } cases[] = {{1, NO_ERROR}, {2, ERROR_DISK_FULL}, {1000, ERROR_DISK_FULL}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.zeros) + " empty writes");
        HFILE h = NULLHANDLE;
        ASSERT_EQ(Open("W.DAT", kNewFile, &h), NO_ERROR);
        zeroWritesLeft = c.zeros;
        ULONG n = 12345;
        EXPECT_EQ(DosWrite(h, data.data(), 1000, &n), c.rc);
        EXPECT_EQ(n, c.rc == NO_ERROR ? 1000u : 0u);
        EXPECT_EQ(DosClose(h), NO_ERROR);

        DosDelete("X.BAK");
        zeroWritesLeft = c.zeros;
        EXPECT_EQ(DosLinkOrCopy("X.DAT", "X.BAK"), c.rc);
        EXPECT_EQ(FileExists("X.BAK"), c.rc == NO_ERROR);
    }
}

// Each call that an open makes fails in turn: the open reports an error,
// gives no handle, leaves the file as it was and keeps no descriptor.
TEST_F(Faults, AnOpenFailingAtAnyCallChangesNothing)
{
    struct Case {
        OpenForm form;
        const char *before; // null: no file
    } cases[] = {{kRead, "data"},    {kGuardedRead, "data"}, {kAppend, "data"},
                 {kAppend, nullptr}, {kNewFile, "data"},     {kNewFile, nullptr}};
    for (const Case &c : cases) {
        for (int err : {EIO, ENOSPC, EPERM}) {
            SCOPED_TRACE(std::string(c.form.name) + (c.before ? " of a file, " : " of no file, ") +
                         std::strerror(err));
            DosDelete("F.DAT");
            if (c.before)
                WriteFile("F.DAT", c.before);
            HFILE h = NULLHANDLE;
            syscall_faults::StartCounting();
            ASSERT_EQ(Open("F.DAT", c.form, &h), NO_ERROR);
            unsigned long calls = syscall_faults::Calls();
            syscall_faults::Clear();
            ASSERT_EQ(DosClose(h), NO_ERROR);
            ASSERT_GE(calls, 1u);
            for (unsigned long i = 1; i <= calls; ++i) {
                DosDelete("F.DAT");
                if (c.before)
                    WriteFile("F.DAT", c.before);
                int descriptors = OpenDescriptors();
                syscall_faults::FailAt(i, err);
                h = 4321;
                APIRET rc = Open("F.DAT", c.form, &h);
                std::string failed = syscall_faults::NameOfCall(i);
                syscall_faults::Clear();
                SCOPED_TRACE("call " + std::to_string(i) + " (" + failed + ")");
                if (failed == "close" && rc == NO_ERROR) {
                    // The new-file form closes the file it looked at before
                    // it replaced it: a failing close of a descriptor that
                    // only read loses nothing, and the open goes through.
                    EXPECT_EQ(c.form.flags, kNewFile.flags);
                    EXPECT_EQ(Append(h, "new"), NO_ERROR);
                    EXPECT_EQ(DosClose(h), NO_ERROR);
                    EXPECT_EQ(ReadFile("F.DAT"), "new");
                    EXPECT_EQ(OpenDescriptors(), descriptors);
                    continue;
                }
                EXPECT_NE(rc, NO_ERROR);
                EXPECT_EQ(h, NULLHANDLE);
                EXPECT_EQ(OpenDescriptors(), descriptors);
                if (c.before && c.form.flags == kNewFile.flags) {
                    // The file to be replaced is as it was, or already gone
                    // (an empty new one may stand in its place).
                    const std::string left = ReadFile("F.DAT");
                    EXPECT_TRUE(left == c.before || left.empty()) << left;
                } else if (c.before) {
                    EXPECT_EQ(ReadFile("F.DAT"), c.before);
                } else {
                    EXPECT_EQ(ReadFile("F.DAT"), "");
                }
            }
        }
    }
}

TEST_F(Faults, AFailedReadConsumesNothing)
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>('a' + i % 23);
    WriteFile("R.DAT", bytes);
    const OpenForm readWrite = {"read-write", OPEN_ACTION_OPEN_IF_EXISTS,
                                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE};
    // A first read of `first` bytes, then a read of `size` whose first system
    // call fails, then the same read again. 65486 leaves 50 bytes in the
    // read-ahead buffer, so the failing call is a refill.
    struct Case {
        ULONG first;
        ULONG size;
    } cases[] = {{0, 133}, {0, 150000}, {65486, 133}, {10, 150000}};
    for (const OpenForm &form : {kRead, readWrite}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(c.first) + " then " +
                         std::to_string(c.size));
            HFILE h = NULLHANDLE;
            ASSERT_EQ(Open("R.DAT", form, &h), NO_ERROR);
            std::vector<char> buffer(std::max(c.first, c.size), '#');
            ULONG n = 0;
            if (c.first > 0) {
                ASSERT_EQ(DosRead(h, buffer.data(), c.first, &n), NO_ERROR);
            }
            std::fill(buffer.begin(), buffer.end(), '#');
            syscall_faults::FailAt(1, EIO);
            n = 777;
            EXPECT_EQ(DosRead(h, buffer.data(), c.size, &n), ERROR_READ_FAULT);
            syscall_faults::Clear();
            EXPECT_EQ(n, 0u);
            if (c.size <= 64 * 1024) {
                EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '#'), static_cast<long>(buffer.size()));
            }
            ASSERT_EQ(DosRead(h, buffer.data(), c.size, &n), NO_ERROR);
            ASSERT_EQ(n, c.size);
            EXPECT_EQ(std::string(buffer.data(), n), bytes.substr(c.first, c.size));
            EXPECT_EQ(DosClose(h), NO_ERROR);
        }
    }
}

TEST_F(Faults, FailuresOfFlushSizeAndCloseAreReported)
{
    struct Case {
        const char *what;
        std::function<APIRET(HFILE)> call;
        int err;
        APIRET rc;
    } cases[] = {
        {"flush", DosResetBuffer, EIO, ERROR_WRITE_FAULT},
        {"size", [](HFILE h) { return DosSetFileSizeL(h, 5000); }, ENOSPC, ERROR_DISK_FULL},
        {"seek", [](HFILE h) { return DosSetFilePtrL(h, 0, FILE_END, nullptr); }, EIO, ERROR_GEN_FAILURE},
        {"close", DosClose, EIO, ERROR_WRITE_FAULT},
        {"close", DosClose, ENOSPC, ERROR_DISK_FULL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::strerror(c.err));
        HFILE h = NULLHANDLE;
        ASSERT_EQ(Open("F.DAT", kNewFile, &h), NO_ERROR);
        syscall_faults::FailAt(1, c.err);
        EXPECT_EQ(c.call(h), c.rc);
        syscall_faults::Clear();
        // A failed close still ends the handle and lets go of the file.
        EXPECT_EQ(DosClose(h), std::string(c.what) == "close" ? ERROR_INVALID_HANDLE : NO_ERROR);
        ASSERT_EQ(Open("F.DAT", kAppend, &h), NO_ERROR);
        EXPECT_EQ(DosClose(h), NO_ERROR);
    }
}

// The copy that stands in for a link, failing at each of its calls, leaves
// no second file behind and the first one alone.
TEST_F(Faults, AFailedCopyLeavesNoCopy)
{
    sys::table.link = [](const char *, const char *) { return errno = EXDEV, -1; };
    const std::string bytes(150000, 'x');
    WriteFile("X.DAT", bytes);
    syscall_faults::StartCounting();
    ASSERT_EQ(DosLinkOrCopy("X.DAT", "X.BAK"), NO_ERROR);
    unsigned long calls = syscall_faults::Calls();
    syscall_faults::Clear();
    ASSERT_EQ(ReadFile("X.BAK"), bytes);
    for (int err : {EIO, ENOSPC}) {
        for (Fault kind : {Fault::Error, Fault::ShortWrite}) {
            for (unsigned long i = 2; i <= calls; ++i) { // call 1 is the link
                DosDelete("X.BAK");
                syscall_faults::FailAt(i, err, kind);
                APIRET rc = DosLinkOrCopy("X.DAT", "X.BAK");
                std::string failed = syscall_faults::NameOfCall(i);
                syscall_faults::Clear();
                SCOPED_TRACE("call " + std::to_string(i) + " (" + failed + ")");
                if (failed == "close" && rc == NO_ERROR)
                    continue; // closing the source: the copy is complete
                EXPECT_NE(rc, NO_ERROR);
                EXPECT_FALSE(FileExists("X.BAK"));
                EXPECT_EQ(ReadFile("X.DAT"), bytes);
            }
        }
    }
}

TEST_F(Faults, CallsAreCountedAndNamedOnlyWhileCounting)
{
    WriteFile("A.DAT", "a");
    syscall_faults::StartCounting();
    EXPECT_EQ(DosDelete("A.DAT"), NO_ERROR);
    EXPECT_EQ(DosMove("B.DAT", "C.DAT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(syscall_faults::Calls(), 2u);
    EXPECT_STREQ(syscall_faults::NameOfCall(1), "unlink");
    EXPECT_STREQ(syscall_faults::NameOfCall(2), "renameat2");
    EXPECT_STREQ(syscall_faults::NameOfCall(3), "");
    EXPECT_STREQ(syscall_faults::NameOfCall(0), "");
    syscall_faults::Clear();
    DosDelete("A.DAT");
    EXPECT_EQ(syscall_faults::Calls(), 2u) << "nothing is counted after Clear";
    syscall_faults::StartCounting();
    EXPECT_EQ(syscall_faults::Calls(), 0u);
    // A short write armed at a call that is no write fails it as an error.
    WriteFile("A.DAT", "a");
    syscall_faults::FailAt(1, EACCES, Fault::ShortWrite);
    EXPECT_EQ(DosDelete("A.DAT"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(FileExists("A.DAT"));
    EXPECT_EQ(DosDelete("A.DAT"), NO_ERROR) << "the fault fires once";
}

} // namespace
