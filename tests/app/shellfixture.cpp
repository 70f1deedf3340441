/*
 * Prepares and clears away the surroundings in which a test runs the whole program. SetUp resets
 * the offscreen platform and puts fake programs ahead of the real ones, Start brings the program
 * up, Command sends it menu commands and answers the dialogs, and TearDown undoes the set-up. They
 * share started_, which tells TearDown whether a program is still up, so a test that calls
 * ::TearDown itself must clear it.
 */
#include "tests/app/shellfixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"

void SetHelpLibraryFoldersForTests(const std::vector<std::string> *folders);

namespace shelltest
{

using testsupport::WriteFile;

std::string HelpLibrarySource()
{
    return std::string(TALLIVAR_SOURCE_DIR) + "/resources/GOLF.HLP";
}

void FakeProgram(const std::string &name, int status)
{
    // The file names are relative, so lp leaves lp.args and lp.in in the directory it is run from.
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + name + ".args\ncat > " + name +
                         ".in\nexit " + std::to_string(status) + "\n";
    WriteFile("bin/" + name, script);
    std::filesystem::permissions("bin/" + name, std::filesystem::perms::owner_all);
}

void Choose(bool golfer, bool course)
{
    SetChosenGolfer(golfer ? "John Smith" : GOLFER_NOT_CHOSEN);
    SetChosenCourse(course ? "Lakeside" : COURSE_NOT_CHOSEN);
    RebuildStatusText();
}

void WriteFixtureFiles()
{
    // The records are written as raw bytes; zeroing them first leaves the rest of each field NUL.
    GolferRecord golfer{};
    std::strcpy(golfer.name, "John Smith");
    WriteFile(GOLFER_FILE, std::string(reinterpret_cast<char *>(&golfer), sizeof golfer));
    CourseRecord course{};
    std::strcpy(course.name, "Lakeside");
    std::strcpy(course.rating, "70");
    for (auto &par : course.par)
        par[0] = '4';
    WriteFile(COURSE_FILE, std::string(reinterpret_cast<char *>(&course), sizeof course));
    RoundRecord round{};
    PutRoundGolfer(round, "John Smith");
    PutRoundCourse(round, "Lakeside");
    std::strcpy(round.date, "95/06/14");
    for (auto &cell : round.score)
        cell[0] = '5';
    WriteFile(ROUNDS_FILE, std::string(reinterpret_cast<char *>(&round), sizeof round));
}

void Shell::SetUp()
{
    pmtest::Reset();
    pmtest::SetScreenSize(1024, 768);
    pmtest::SetDialogTimeoutForTests(3000);
    std::filesystem::create_directory("bin");
    oldPath_ = std::getenv("PATH");
    // The old PATH stays behind bin because the fake scripts need cat.
    testsupport::SetEnvironment("PATH", dir.path().string() + "/bin:" + oldPath_);
    FakeProgram("lp", 0);
    helpFolders_ = {dir.path().string()};
    SetHelpLibraryFoldersForTests(&helpFolders_);
    WinSetProgramResources(&ProgramResources());
}

void Shell::TearDown()
{
    if (started_)
        ::TearDown();
    SetHelpLibraryFoldersForTests(nullptr);
    testsupport::SetEnvironment("PATH", oldPath_);
    pmtest::Reset();
}

void Shell::Start()
{
    // A failed ASSERT leaves only Start, with started_ still false; the calling test goes on.
    ASSERT_TRUE(StartUp());
    started_ = true;
    pmtest::Flush();
}

std::vector<ULONG> Shell::Command(USHORT id, std::size_t dialogs, bool *repainted)
{
    std::vector<ULONG> opened;
    // The scripts are queued before the command is sent, as a modal dialog holds up WinSendMsg
    // until it ends.
    for (std::size_t i = 0; i < dialogs; ++i)
        pmtest::OnNextDialog([&opened](HWND dialog) {
            opened.push_back(WinQueryWindowUShort(dialog, QWS_ID));
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
    // Pending work is finished first, so that its invalidations are not counted as the command's.
    pmtest::Flush();
    int invalidations = pmtest::InvalidationCount();
    WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    pmtest::Flush();
    bool painted = pmtest::InvalidationCount() > invalidations;
    EXPECT_EQ(pmtest::PendingScripts(), 0u) << "a dialog did not open";
    EXPECT_TRUE(pmtest::Failures().empty()) << "a dialog opened that was not expected";
    // Cleared so that the next command does not report the same failure again.
    pmtest::ClearFailures();
    if (repainted)
        *repainted = painted;
    return opened;
}

} // namespace shelltest
