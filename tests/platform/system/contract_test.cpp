// The system contract as every backend keeps it: these tests use dos.h, the
// open forms of dosfixture.h and the standard library only, and run on Linux
// and, cross-built, under Wine.
#include "platform/system/dos.h"
#include "platform/system/syscalls.h"
#include "tests/platform/system/dosfixture.h"
#include "tests/support/tempdir.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

// The open forms of the program and the rewrite's own (read and write,
// writers kept out).
using dostest::Append;
using dostest::kAppend;
using dostest::kGuardedRead;
using dostest::kNewFile;
using dostest::kRead;
using dostest::Open;
using Form = dostest::OpenForm;
constexpr Form kRewrite = {"rewrite's own", OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                           OPEN_SHARE_DENYWRITE | OPEN_ACCESS_READWRITE};

std::string ReadAll(HFILE h)
{
    std::string all;
    char block[100];
    ULONG got = 0;
    while (DosRead(h, block, sizeof block, &got) == NO_ERROR && got > 0)
        all.append(block, got);
    return all;
}

using Contract = testsupport::InTempDir;

TEST_F(Contract, TheOpenFormsKeepOrReplaceWhatTheFileHeld)
{
    struct Case {
        Form form;
        const char *before; // null: no file
        APIRET rc;
        ULONG action;
        const char *after; // the bytes once "new" is appended; null: no file
    } cases[] = {
        {kRead, nullptr, ERROR_FILE_NOT_FOUND, 0, nullptr},
        {kRead, "old", NO_ERROR, FILE_EXISTED, "old"},
        {kAppend, nullptr, NO_ERROR, FILE_CREATED, "new"},
        {kAppend, "old", NO_ERROR, FILE_EXISTED, "oldnew"},
        {kNewFile, nullptr, NO_ERROR, FILE_CREATED, "new"},
        {kNewFile, "old", NO_ERROR, FILE_TRUNCATED, "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form.name) + (c.before ? " of a file" : " of no file"));
        DosDelete("F.DAT");
        if (c.before)
            WriteFile("F.DAT", c.before);
        HFILE h = 123;
        ULONG action = 99;
        ASSERT_EQ(Open("F.DAT", c.form, &h, &action), c.rc);
        if (c.rc != NO_ERROR) {
            EXPECT_EQ(h, NULLHANDLE);
            EXPECT_FALSE(FileExists("F.DAT"));
            continue;
        }
        EXPECT_NE(h, NULLHANDLE);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(Append(h, "new"), c.form.mode & OPEN_ACCESS_WRITEONLY ? NO_ERROR : ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosClose(h), NO_ERROR);
        EXPECT_EQ(ReadFile("F.DAT"), c.after);
        EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE) << "a closed handle stays closed";
    }
}

// A writer keeps every other writer, and every reader that keeps writers
// out, away for as long as it is open; plain readers read on. Once it is
// closed, the next one gets in.
TEST_F(Contract, ASharedFileKeepsOtherWritersOutUntilItIsClosed)
{
    WriteFile("F.DAT", "abc");
    HFILE writer = NULLHANDLE;
    ASSERT_EQ(Open("F.DAT", kAppend, &writer), NO_ERROR);
    for (const Form &form : {kAppend, kNewFile, kGuardedRead, kRewrite}) {
        SCOPED_TRACE(form.name);
        HFILE other = 123;
        EXPECT_EQ(Open("F.DAT", form, &other), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(other, NULLHANDLE);
    }
    HFILE reader = NULLHANDLE;
    ASSERT_EQ(Open("F.DAT", kRead, &reader), NO_ERROR);
    EXPECT_EQ(Append(writer, "d"), NO_ERROR);
    EXPECT_EQ(ReadAll(reader), "abcd");
    EXPECT_EQ(DosClose(writer), NO_ERROR);

    HFILE guarded[2] = {};
    ASSERT_EQ(Open("F.DAT", kGuardedRead, &guarded[0]), NO_ERROR);
    EXPECT_EQ(Open("F.DAT", kGuardedRead, &guarded[1]), NO_ERROR) << "readers share with readers";
    EXPECT_EQ(Open("F.DAT", kAppend, &writer), ERROR_SHARING_VIOLATION);
    DosClose(guarded[0]);
    DosClose(guarded[1]);
    ASSERT_EQ(Open("F.DAT", kAppend, &writer), NO_ERROR);
    DosClose(writer);
    DosClose(reader);
}

TEST_F(Contract, PositionsAndSizesArePast4GiB)
{
    constexpr LONGLONG kBig = (5LL << 30) + 3;
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("BIG.DAT", kNewFile, &h), NO_ERROR);
    ASSERT_EQ(DosSetFileSizeL(h, kBig), NO_ERROR);
    LONGLONG at = 0;
    ASSERT_EQ(DosSetFilePtrL(h, 0, FILE_END, &at), NO_ERROR);
    EXPECT_EQ(at, kBig);
    EXPECT_EQ(Append(h, "xyz"), NO_ERROR);
    ASSERT_EQ(DosSetFilePtrL(h, -2, FILE_CURRENT, &at), NO_ERROR);
    EXPECT_EQ(at, kBig + 1);
    EXPECT_EQ(DosSetFilePtrL(h, -1, FILE_BEGIN, &at), ERROR_INVALID_PARAMETER);

    FILESTATUS3L big = {};
    ASSERT_EQ(DosQueryPathInfo("BIG.DAT", FIL_STANDARDL, &big, sizeof big), NO_ERROR);
    EXPECT_EQ(big.cbFile, kBig + 3);
    FILESTATUS3 small = {};
    ASSERT_EQ(DosQueryPathInfo("BIG.DAT", FIL_STANDARD, &small, sizeof small), NO_ERROR);
    EXPECT_EQ(small.cbFile, 0xFFFFFFFFu) << "too big for 32 bits";

    // A failed append puts the exact old length back.
    ASSERT_EQ(DosSetFileSizeL(h, kBig), NO_ERROR);
    ASSERT_EQ(DosQueryPathInfo("BIG.DAT", FIL_STANDARDL, &big, sizeof big), NO_ERROR);
    EXPECT_EQ(big.cbFile, kBig);
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

TEST_F(Contract, NamesAreMovedReplacedLinkedAndDeletedAsAsked)
{
    WriteFile("A.DAT", "a");
    WriteFile("B.DAT", "b");
    EXPECT_EQ(DosMove("A.DAT", "B.DAT"), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadFile("A.DAT"), "a");
    EXPECT_EQ(ReadFile("B.DAT"), "b");
    EXPECT_EQ(DosMove("A.DAT", "C.DAT"), NO_ERROR);
    EXPECT_FALSE(FileExists("A.DAT"));
    EXPECT_EQ(DosReplace("C.DAT", "B.DAT"), NO_ERROR);
    EXPECT_EQ(ReadFile("B.DAT"), "a");
    EXPECT_FALSE(FileExists("C.DAT"));

    EXPECT_EQ(DosLinkOrCopy("B.DAT", "D.DAT"), NO_ERROR);
    EXPECT_EQ(ReadFile("D.DAT"), "a");
    EXPECT_NE(DosLinkOrCopy("B.DAT", "D.DAT"), NO_ERROR) << "the new name must not exist";
    EXPECT_EQ(DosDelete("B.DAT"), NO_ERROR);
    EXPECT_EQ(ReadFile("D.DAT"), "a") << "the second name outlives the first";
    EXPECT_EQ(DosDelete("B.DAT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosSyncDirectory(), NO_ERROR);

    FILESTATUS3 info = {};
    EXPECT_EQ(DosQueryPathInfo("B.DAT", FIL_STANDARD, &info, sizeof info), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(DosQueryPathInfo("D.DAT", FIL_STANDARD, &info, sizeof info), NO_ERROR);
    EXPECT_EQ(info.cbFile, 1u);
}

// The rewrite's steps while it holds NEW.DAT and X.DAT open, writing denied:
// the backup is a second name of X.DAT, NEW.DAT then takes X.DAT's place
// and the backup X.BAK's, all while both are still open.
TEST_F(Contract, TheRewriteStepsWorkOnFilesItHoldsOpen)
{
    WriteFile("X.DAT", "old");
    WriteFile("X.BAK", "older");
    HFILE newFile = NULLHANDLE, data = NULLHANDLE;
    ASSERT_EQ(Open("NEW.DAT", kNewFile, &newFile), NO_ERROR);
    ASSERT_EQ(Open("X.DAT", kRewrite, &data), NO_ERROR);
    EXPECT_EQ(ReadAll(data), "old");
    EXPECT_EQ(DosCopyPermissions(data, newFile), NO_ERROR);
    EXPECT_EQ(Append(newFile, "new"), NO_ERROR);
    EXPECT_EQ(DosResetBuffer(newFile), NO_ERROR);
    EXPECT_EQ(DosLinkOrCopy("X.DAT", "X.NBK"), NO_ERROR);
    EXPECT_EQ(DosReplace("NEW.DAT", "X.DAT"), NO_ERROR);
    EXPECT_EQ(DosReplace("X.NBK", "X.BAK"), NO_ERROR);
    EXPECT_EQ(DosSyncDirectory(), NO_ERROR);
    EXPECT_EQ(DosClose(data), NO_ERROR);
    EXPECT_EQ(DosClose(newFile), NO_ERROR);
    EXPECT_EQ(ReadFile("X.DAT"), "new");
    EXPECT_EQ(ReadFile("X.BAK"), "old");
    EXPECT_FALSE(FileExists("NEW.DAT"));
    EXPECT_FALSE(FileExists("X.NBK"));

    // An abandoned rewrite deletes its NEW.DAT while it still holds it.
    ASSERT_EQ(Open("NEW.DAT", kNewFile, &newFile), NO_ERROR);
    EXPECT_EQ(DosDelete("NEW.DAT"), NO_ERROR);
    EXPECT_EQ(DosClose(newFile), NO_ERROR);
    EXPECT_FALSE(FileExists("NEW.DAT"));
}

// The folder flush reaches the disk (a flush of the working folder) and a
// disk that fails it is reported, so that new names, links, deletions and
// renames are known to be on the disk when it says so.
TEST_F(Contract, TheFolderFlushIsMadeAndItsFailureReported)
{
    WriteFile("X.DAT", "x");
    syscall_faults::StartCounting();
    ASSERT_EQ(DosSyncDirectory(), NO_ERROR);
    const unsigned long calls = syscall_faults::Calls();
    unsigned long flush = 0;
    for (unsigned long i = 1; i <= calls; ++i)
        if (std::string(syscall_faults::NameOfCall(i)) == "fsync")
            flush = i;
    syscall_faults::Clear();
    ASSERT_NE(flush, 0u) << "no flush was made";
    for (int err : {EIO, ENOSPC}) {
        syscall_faults::FailAt(flush, err);
        EXPECT_NE(DosSyncDirectory(), NO_ERROR) << "a failed flush (errno " << err << ") went unseen";
        syscall_faults::Clear();
    }
    EXPECT_EQ(ReadFile("X.DAT"), "x");
}

// Only regular files are opened, and the new-file form leaves anything else
// of its name alone.
TEST_F(Contract, AFolderIsNoFile)
{
    std::filesystem::create_directory("NEW.DAT");
    for (const Form &form : {kRead, kAppend, kNewFile}) {
        SCOPED_TRACE(form.name);
        HFILE h = 123;
        EXPECT_EQ(Open("NEW.DAT", form, &h), ERROR_NOT_REGULAR_FILE);
        EXPECT_EQ(h, NULLHANDLE);
        EXPECT_TRUE(std::filesystem::is_directory("NEW.DAT"));
    }
}

// A child gets each argument as it was written (quotes and backslashes
// included: no shell or command-line parser changes them), and its exit
// status comes back.
TEST_F(Contract, AChildGetsItsArgumentsAsWritten)
{
    const std::string args = "OUT.TXT plain a\\\"b c\\ \"q\" back\\\\slash";
    std::string block = std::string(TALLIVAR_ARGECHO) + '\0' + args + '\0' + '\0';
    RESULTCODES res = {99, 99};
    char failed[64] = "x";
    ASSERT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, block.c_str(), nullptr, &res, TALLIVAR_ARGECHO),
              NO_ERROR);
    EXPECT_EQ(failed[0], '\0');
    EXPECT_EQ(res.codeTerminate, 0u);
    EXPECT_EQ(res.codeResult, 6u);
    EXPECT_EQ(ReadFile("OUT.TXT"), "plain\na\\\"b\nc\\\n\"q\"\nback\\\\slash\n");

    EXPECT_NE(
        DosExecPgm(failed, sizeof failed, EXEC_SYNC, "no-such-program\0\0", nullptr, &res, "no-such-program"),
        NO_ERROR);
    EXPECT_EQ(res.codeResult, EXEC_RESULT_NO_PROGRAM);
    EXPECT_STREQ(failed, "no-such-program");
}

TEST_F(Contract, TheDateIsTheLocalDateOrTheTestClock)
{
    DATETIME now = {};
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(DosGetDateTime(&now), NO_ERROR);
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    for (std::time_t t : {before, after}) {
        const std::tm local = *std::localtime(&t);
        matched = matched || (now.year == local.tm_year + 1900 && now.month == local.tm_mon + 1 &&
                              now.day == local.tm_mday && now.hours == local.tm_hour &&
                              now.minutes == local.tm_min && now.weekday == local.tm_wday);
    }
    EXPECT_TRUE(matched) << int(now.year) << "-" << int(now.month) << "-" << int(now.day) << " "
                         << int(now.hours) << ":" << int(now.minutes);

    const DATETIME fixed = {10, 20, 30, 0, 29, 2, 2028, 0, 2};
    DosSetTestDateTime(&fixed);
    DATETIME got = {};
    EXPECT_EQ(DosGetDateTime(&got), NO_ERROR);
    DosSetTestDateTime(nullptr);
    EXPECT_EQ(std::memcmp(&got, &fixed, sizeof got), 0);
}

} // namespace

// A library is loaded, asked for a function and let go; what is not there
// is said, and a handle let go is no handle.
TEST(ContractModules, ALibraryIsLoadedAskedAndLetGo)
{
#ifdef _WIN32
    const char *library = "kernel32.dll";
    const char *function = "GetTickCount";
#else
    const char *library = "libc.so.6";
    const char *function = "strlen";
#endif
    HMODULE module = NULLHANDLE;
    ASSERT_EQ(DosLoadModule(nullptr, 0, library, &module), NO_ERROR);
    EXPECT_NE(module, NULLHANDLE);
    PFN address = nullptr;
    EXPECT_EQ(DosQueryProcAddr(module, 0, function, &address), NO_ERROR);
    EXPECT_NE(address, nullptr);
    EXPECT_EQ(DosQueryProcAddr(module, 0, "no_such_function_here", &address), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
    EXPECT_EQ(DosFreeModule(module), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryProcAddr(module, 0, function, &address), ERROR_INVALID_HANDLE);

    HMODULE missing = NULLHANDLE;
    EXPECT_EQ(DosLoadModule(nullptr, 0, "no-such-library-here.so.9", &missing), ERROR_MOD_NOT_FOUND);
}
