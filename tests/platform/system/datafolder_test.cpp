// The data folder a start from the desktop's menu works in: made on first
// use in the user's documents folder (the home folder on POSIX systems, the
// shell's Documents folder on Windows) and entered; never anything of the
// user's replaced. Runs on Linux and, cross-built, under Wine.
#include "platform/system/dos.h"
#include "platform/system/syscalls.h"
#include "tests/support/tempdir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

fs::path FromUtf8(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Each test runs in a folder of its own. On POSIX systems the home folder
// is pointed at a folder in it; Windows' Documents folder cannot be moved
// for one process, so there the test leaves alone a Tallivar folder the
// user already has, and removes the one it made.
class DataFolder : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
#ifdef _WIN32
        char name[1024] = {};
        ASSERT_EQ(DosEnterDataFolder(name, sizeof name), NO_ERROR);
        fs::current_path(dir.path());
        folder = FromUtf8(name);
        if (!fs::is_empty(folder))
            GTEST_SKIP() << folder.string() << " holds the user's data";
        fs::remove(folder);
#else
        const char *home = std::getenv("HOME");
        savedHome = home ? home : "";
        hadHome = home != nullptr;
        fs::create_directory(dir.path() / "home");
        setenv("HOME", (dir.path() / "home").c_str(), 1);
        folder = dir.path() / "home" / "Tallivar";
#endif
        parent = folder.parent_path();
        madeHere = true;
    }

    void TearDown() override
    {
        syscall_faults::Clear();
        fs::current_path(dir.path());
#ifdef _WIN32
        std::error_code ec;
        if (madeHere)
            fs::remove_all(folder, ec);
#else
        if (hadHome)
            setenv("HOME", savedHome.c_str(), 1);
        else
            unsetenv("HOME");
#endif
    }

    // Enters the data folder; the name it gave in *name.
    APIRET Enter(std::string *name)
    {
        char buffer[1024];
        std::memset(buffer, 'x', sizeof buffer);
        APIRET rc = DosEnterDataFolder(buffer, sizeof buffer);
        *name = buffer;
        return rc;
    }

    fs::path folder, parent;
    bool madeHere = false;
#ifndef _WIN32
    std::string savedHome;
    bool hadHome = false;
#endif
};

TEST_F(DataFolder, IsMadeOnFirstUseAndEnteredEveryTime)
{
    std::string name;
    ASSERT_EQ(Enter(&name), NO_ERROR);
    EXPECT_EQ(FromUtf8(name), folder);
    EXPECT_TRUE(FromUtf8(name).is_absolute()) << name;
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));

    // Files the program makes land in it, and the next start keeps them.
    WriteFile("GOLFER.DAT", "golfers");
    fs::current_path(dir.path());
    ASSERT_EQ(Enter(&name), NO_ERROR);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
    EXPECT_EQ(ReadFile("GOLFER.DAT"), "golfers");

    // A short buffer gets the start of the name, ended.
    fs::current_path(dir.path());
    char shortName[6];
    std::memset(shortName, 'x', sizeof shortName);
    ASSERT_EQ(DosEnterDataFolder(shortName, sizeof shortName), NO_ERROR);
    EXPECT_EQ(std::string(shortName), name.substr(0, 5));
    EXPECT_EQ(DosEnterDataFolder(nullptr, 0), NO_ERROR);
}

TEST_F(DataFolder, AFileOfItsNameIsLeftAloneAndReported)
{
    WriteFile((parent / "Tallivar").string(), "the user's file");
    madeHere = false; // the name is the test's file, removed with the temporary folder below
    std::string name;
    EXPECT_EQ(Enter(&name), ERROR_FILE_EXISTS);
    EXPECT_EQ(FromUtf8(name), folder);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    EXPECT_EQ(ReadFile((parent / "Tallivar").string()), "the user's file");
    fs::remove(parent / "Tallivar");
}

// Every step failing in turn: the reason comes back and the program stays
// where it was started.
TEST_F(DataFolder, EveryFailingStepIsReported)
{
    std::string name;
    syscall_faults::StartCounting();
    ASSERT_EQ(Enter(&name), NO_ERROR);
    const unsigned long calls = syscall_faults::Calls();
    syscall_faults::Clear();
    ASSERT_GE(calls, 2u);
    for (unsigned long i = 1; i <= calls; ++i) {
        fs::current_path(dir.path());
        std::error_code ec;
        fs::remove(folder, ec);
        syscall_faults::FailAt(i, EACCES);
        APIRET rc = Enter(&name);
        std::string failed = syscall_faults::NameOfCall(i);
        syscall_faults::Clear();
        SCOPED_TRACE(failed);
        EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    }
}

#ifndef _WIN32
TEST_F(DataFolder, WithoutAHomeFolderThereIsNone)
{
    unsetenv("HOME");
    std::string name = "x";
    EXPECT_NE(Enter(&name), NO_ERROR);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
}
#endif

} // namespace
