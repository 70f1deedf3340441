// Services on names (delete, move, replace, link or copy, directory sync,
// path information), the clock and the error texts.
#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "tests/platform/system/dosfixture.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dostest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

// Puts the call table back after each test: sys::table is shared by the whole process, and a
// replaced entry would reach later tests.
class Names : public testsupport::InTempDir
{
  protected:
    void TearDown() override
    {
        sys::table = saved;
        syscall_faults::Clear();
    }
    // Copied when the fixture object is built, before the test body can replace an entry; gtest
    // builds a new object for each test.
    sys::Table saved = sys::table;
};

// Gives 0 for a name that cannot be looked up, so two missing names would compare as the same
// file; the caller compares the contents as well.
ino_t Inode(const char *name)
{
    struct stat st = {};
    return ::stat(name, &st) == 0 ? st.st_ino : 0;
}

TEST_F(Names, DeleteRemovesAFileAndAMissingOneIsNoHarm)
{
    WriteFile("A.DAT", "a");
    WriteFile("B.DAT", "b");
    EXPECT_EQ(DosDelete("A.DAT"), NO_ERROR);
    EXPECT_FALSE(FileExists("A.DAT"));
    // Tests that delete a name just to clear it ignore this code.
    EXPECT_EQ(DosDelete("A.DAT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadFile("B.DAT"), "b");
}

// Moving must refuse an existing target on every path it may take: one
// rename that refuses, link then unlink, or a check then a rename.
TEST_F(Names, MoveRefusesAnExistingTargetOnEveryFileSystem)
{
    // Each row takes away one more way, so DosMove has to fall back: first from the refusing
    // rename to the link, then from the link to the check.
    struct Way {
        const char *name;
        bool noReplaceRename;
        bool links;
    } ways[] = {{"rename refusing", true, true},
                {"link and unlink", false, true},
                {"check and rename", false, false}};
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        // Starts each round from the real calls, so a round has just the replacements its own row
        // asks for.
        sys::table = saved;
        // The comma expression sets errno and returns -1, as a failing system call does.
        if (!w.noReplaceRename)
            sys::table.renameNoReplace = [](const char *, const char *) { return errno = EINVAL, -1; };
        if (!w.links)
            sys::table.link = [](const char *, const char *) { return errno = EPERM, -1; };
        WriteFile("OLD.DAT", "old");
        WriteFile("TAKEN.DAT", "taken");
        // The round before left its moved file here, and this move needs a free target.
        DosDelete("FREE.DAT");
        EXPECT_EQ(DosMove("OLD.DAT", "TAKEN.DAT"), ERROR_FILE_EXISTS);
        EXPECT_EQ(ReadFile("OLD.DAT"), "old");
        EXPECT_EQ(ReadFile("TAKEN.DAT"), "taken");
        EXPECT_EQ(DosMove("OLD.DAT", "FREE.DAT"), NO_ERROR);
        EXPECT_FALSE(FileExists("OLD.DAT"));
        EXPECT_EQ(ReadFile("FREE.DAT"), "old");
        // OLD.DAT has moved away by now, so the source is missing, and no target may appear.
        EXPECT_EQ(DosMove("OLD.DAT", "OTHER.DAT"), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(FileExists("OTHER.DAT"));
    }
}

TEST_F(Names, ReplaceRenamesOverAnExistingFile)
{
    WriteFile("NEW.DAT", "new");
    WriteFile("X.DAT", "old");
    EXPECT_EQ(DosReplace("NEW.DAT", "X.DAT"), NO_ERROR);
    EXPECT_EQ(ReadFile("X.DAT"), "new");
    EXPECT_FALSE(FileExists("NEW.DAT"));
    // The first call used up NEW.DAT. A missing source must not cost the target its content.
    EXPECT_EQ(DosReplace("NEW.DAT", "X.DAT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadFile("X.DAT"), "new");
}

TEST_F(Names, LinkOrCopyMakesASecondNameOrAFlushedCopy)
{
    // 0 stands for a link that works; the other values are link failures that must lead to a copy.
    for (int err : {0, EPERM, EXDEV, EMLINK, EOPNOTSUPP}) {
        SCOPED_TRACE(err ? "link fails with errno " + std::to_string(err) : std::string("links work"));
        // The target must be free, or the call would end with ERROR_FILE_EXISTS.
        DosDelete("X.BAK");
        WriteFile("X.DAT", std::string(100000, 'r') + "end");
        syscall_faults::StartCounting();
        if (err)
            syscall_faults::FailAt(1, err); // the link
        ASSERT_EQ(DosLinkOrCopy("X.DAT", "X.BAK"), NO_ERROR);
        unsigned long calls = syscall_faults::Calls();
        // Searches the names of the calls made, numbered from 1, for an fsync.
        bool flushed = false;
        for (unsigned long i = 1; i <= calls; ++i)
            flushed = flushed || std::string(syscall_faults::NameOfCall(i)) == "fsync";
        syscall_faults::Clear();
        EXPECT_EQ(ReadFile("X.BAK"), ReadFile("X.DAT"));
        // A link shares the inode of X.DAT, while a copy has one of its own.
        EXPECT_EQ(Inode("X.BAK") == Inode("X.DAT"), err == 0);
        EXPECT_EQ(flushed, err != 0) << "a copy is flushed to the disk";
    }
    WriteFile("TAKEN.BAK", "taken");
    // An existing target is no reason to copy instead: the call fails and the file stays.
    EXPECT_EQ(DosLinkOrCopy("X.DAT", "TAKEN.BAK"), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadFile("TAKEN.BAK"), "taken");
    EXPECT_EQ(DosLinkOrCopy("MISSING.DAT", "M.BAK"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FileExists("M.BAK"));
}

TEST_F(Names, SyncDirectoryFlushesTheWorkingDirectory)
{
    syscall_faults::StartCounting();
    EXPECT_EQ(DosSyncDirectory(), NO_ERROR);
    ASSERT_EQ(syscall_faults::Calls(), 3u);
    EXPECT_STREQ(syscall_faults::NameOfCall(2), "fsync");
    // The number counts from here, so 2 is the fsync of the next sync; its failure must reach the
    // caller.
    syscall_faults::FailAt(2, EIO);
    EXPECT_EQ(DosSyncDirectory(), ERROR_WRITE_FAULT);
}

TEST_F(Names, PathInfoSucceedsExactlyWhenTheFileExists)
{
    static_assert(sizeof(FILESTATUS3) == 24, "the program passes a 24-byte buffer");
    WriteFile("golf.wav", std::string(1234, 'w'));
    FILESTATUS3 info = {};
    EXPECT_EQ(DosQueryPathInfo("golf.wav", FIL_STANDARD, &info, sizeof info), NO_ERROR);
    EXPECT_EQ(info.cbFile, 1234u);
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    // The field counts years from 1980 and tm_year from 1900, so both sides are brought to the
    // full year.
    EXPECT_EQ(info.fdateLastWrite.year + 1980, local.tm_year + 1900);
    // Names are case-sensitive: golf.wav does not answer for GOLF.WAV.
    EXPECT_EQ(DosQueryPathInfo("GOLF.WAV", FIL_STANDARD, &info, sizeof info), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo("nothing.wav", FIL_STANDARD, &info, sizeof info), ERROR_FILE_NOT_FOUND);
    // A buffer too small is left alone; the answer is still "it exists".
    unsigned char small[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 8 bytes cannot hold the 24 of a FILESTATUS3.
    EXPECT_EQ(DosQueryPathInfo("golf.wav", FIL_STANDARD, small, sizeof small), NO_ERROR);
    EXPECT_EQ(small[7], 8);
}

TEST_F(Names, TheClockIsLocalTimeUnlessATestFixesIt)
{
    DATETIME fixed = {};
    fixed.year = 1999;
    fixed.month = 12;
    fixed.day = 31;
    fixed.hours = 23;
    DosSetTestDateTime(&fixed);
    DATETIME dt = {};
    ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
    EXPECT_EQ(dt.year, 1999);
    EXPECT_EQ(dt.month, 12);
    EXPECT_EQ(dt.day, 31);
    // A null pointer brings back the real clock; otherwise the fixed date would stay in force.
    DosSetTestDateTime(nullptr);
    // Two readings enclose the call, so its date must match one of them even if midnight falls
    // between.
    std::time_t before = std::time(nullptr);
    ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
    std::time_t after = std::time(nullptr);
    // The date of one of the two moments (a run across midnight).
    auto matches = [&dt](std::time_t t) {
        std::tm tm = {};
        localtime_r(&t, &tm);
        return dt.year == tm.tm_year + 1900 && dt.month == tm.tm_mon + 1 && dt.day == tm.tm_mday;
    };
    EXPECT_TRUE(matches(before) || matches(after));
}

// What an open fails with, as the user reads it: a read-only disk is told
// apart from a file the user may not write, and every other reason keeps
// its own text.
TEST_F(Names, EachReasonForAFailedOpenHasItsOwnText)
{
    // Follows an errno through the result code of the open to its text. Two pairs share a text:
    // EACCES with EPERM, and ENOSPC with EDQUOT.
    struct Case {
        int err;
        const char *text;
    } cases[] = {
        {EROFS, "the disk is read-only"},
        {EACCES, "access is denied"},
        {EPERM, "access is denied"},
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EIO, "an input/output error occurred"},
        {ENAMETOOLONG, "the file name is too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::strerror(c.err));
        HFILE h = NULLHANDLE;
        // Fails the first system call that the open makes.
        syscall_faults::FailAt(1, c.err);
        APIRET rc = Open("F.DAT", kAppend, &h);
        syscall_faults::Clear();
        EXPECT_STREQ(DosErrorText(rc), c.text);
    }
}

TEST(DosErrorText, SaysWhatWentWrongInPlainWords)
{
    struct Case {
        APIRET rc;
        const char *text;
    } cases[] = {
        {ERROR_DISK_FULL, "the disk is full"},
        {ERROR_ACCESS_DENIED, "access is denied"},
        {ERROR_SHARING_VIOLATION, "the file is in use by another program"},
        {ERROR_FILE_NOT_FOUND, "the file was not found"},
        {ERROR_FILE_EXISTS, "the file already exists"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(DosErrorText(c.rc), c.text);
    // No exact text is fixed for these codes, but even an unknown number such as 9999 must give
    // more than 10 characters.
    for (APIRET rc : {ERROR_WRITE_FAULT, ERROR_READ_FAULT, ERROR_GEN_FAILURE, APIRET(9999)})
        EXPECT_GT(std::string(DosErrorText(rc)).size(), 10u) << rc;
}

} // namespace
