/*
 * Sets up and clears the window system around each dialog test, and opens a dialog with a script
 * waiting for it. RunDialog queues the script before the blocking WinDlgBox call, and TearDown
 * then checks that no script was left over.
 */
#include "tests/support/dialogtest.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

namespace testsupport
{

void DialogTest::SetUp()
{
    WinInitialize(0);
    WinSetProgramResources(&ProgramResources());
    pmtest::Reset();
    pmtest::ClearFailures();
    pmtest::SetFailureHandler([](const std::string &what) { ADD_FAILURE() << what; });
    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);
    appState.currentDialog = NULLHANDLE;
}

void DialogTest::TearDown()
{
    // Flush and the check come before Reset, so that they see the state the test left.
    pmtest::Flush();
    EXPECT_EQ(pmtest::PendingScripts(), 0u) << "a script found no dialog";
    pmtest::SetFailureHandler(nullptr);
    pmtest::Reset();
}

ULONG RunDialog(ULONG id, PFNWP procedure, const std::function<void(HWND dialog)> &script)
{
    appState.listFilled = 0;
    pmtest::OnNextDialog(script);
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, procedure, NULLHANDLE, id, nullptr);
}

} // namespace testsupport
