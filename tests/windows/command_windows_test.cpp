// The command processor's play and print on Windows, where no sound device
// need exist (under Wine there is none): what the program waits for, and
// what fails at once, as on Linux. The printing itself is
// print_windows_test.sh's.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/dos.h"
#include "tests/platform/system/wavbytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

using namespace dostest;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace
{

class WindowsCommands : public testsupport::InTempDir
{
  protected:
    void TearDown() override { DosSetExecLimits(nullptr); }

    // Runs "CMD.EXE args" as the program does; *took is how long it took.
    APIRET Cmd(const std::string &args, RESULTCODES *res, long long *took)
    {
        const std::string block = std::string("CMD.EXE") + '\0' + args + '\0' + '\0';
        char failed[128] = {};
        const Clock::time_point began = Clock::now();
        const APIRET rc = DosExecPgm(failed, sizeof failed, EXEC_SYNC, block.data(), nullptr, res, "CMD.EXE");
        *took = std::chrono::duration_cast<milliseconds>(Clock::now() - began).count();
        return rc;
    }
};

// A sound is waited for its length and the margin (a sound of 200 ms: 500
// ms here), never beyond the limit (a header claiming ten minutes: 1.5 s),
// and then stopped; with a sound device or without one.
TEST_F(WindowsCommands, ASoundIsWaitedForItsLengthAndNeverPastTheLimit)
{
    const EXECLIMITS limits = {60000, 300, 1500};
    DosSetExecLimits(&limits);
    struct Case {
        const char *what;
        std::string sound;
        long long waits; // ms
    } cases[] = {
        {"a sound of 200 ms", Wav({Format(8000, 1, 8), {"data", 1600, std::string(1600, '\x80')}}), 500},
        {"a header claiming ten minutes",
         Wav({Format(8000, 1, 8), {"data", 8000 * 600, std::string(1600, '\x80')}}), 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile("golf.wav", c.sound);
        RESULTCODES res{9, 9};
        long long took = 0;
        {
            testsupport::Watchdog bound(milliseconds(limits.playLimitMs + 4000), c.what);
            ASSERT_EQ(Cmd("/C play file=golf.wav", &res, &took), NO_ERROR);
        }
        EXPECT_EQ(res.codeTerminate, 0u);
        EXPECT_EQ(res.codeResult, 0u);
        EXPECT_GE(took, c.waits);
        EXPECT_LT(took, c.waits + 1500) << "stopped long after its time";
    }
}

// What cannot be played or printed fails at once, as on Linux: a missing
// file or a folder by its name with its result code, a file whose header
// gives no length (not a WAV sound) as a player that refuses it. Nothing
// waits for the play limit of a minute.
TEST_F(WindowsCommands, WhatCannotBePlayedOrPrintedFailsAtOnce)
{
    const EXECLIMITS limits = {60000, 300, 60000};
    DosSetExecLimits(&limits);
    std::filesystem::create_directory("folder.wav");
    std::filesystem::create_directory("FOLDER.DAT");
    testsupport::WriteFile("bad.wav", "RIFF");
    testsupport::WriteFile("text.wav", "not a sound at all");
    struct Case {
        const char *command;
        bool failsWithCode; // else the command ends with status 1
    } cases[] = {
        {"/C play file=missing.wav", true}, {"/C play file=folder.wav", true},
        {"/C play file=bad.wav", false},    {"/C play file=text.wav", false},
        {"/C print missing.dat", true},     {"/C print folder.dat", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        RESULTCODES res{9, 9};
        long long took = 0;
        APIRET rc;
        {
            testsupport::Watchdog bound(milliseconds(10000), c.command);
            rc = Cmd(c.command, &res, &took);
        }
        EXPECT_EQ(rc != NO_ERROR, c.failsWithCode) << rc;
        EXPECT_EQ(res.codeTerminate, 0u);
        EXPECT_EQ(res.codeResult, 1u);
        EXPECT_LT(took, 5000);
    }
}

} // namespace
