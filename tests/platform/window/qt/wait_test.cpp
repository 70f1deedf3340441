// A wait for a child program is a modal wait: the windows stay painted,
// input (keys, close requests) is dropped, and messages posted meanwhile
// wait until the command that waits is over.
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/system/dos.h"
#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

struct WaitLog {
    bool waiting = false;
    int paintsWhileWaiting = 0;
    std::vector<ULONG> whileWaiting; // other messages the client got during the wait
    std::vector<ULONG> after;        // and after it
};
WaitLog waitLog;

MRESULT WaitingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        HPS ps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinEndPaint(ps);
        if (waitLog.waiting)
            ++waitLog.paintsWhileWaiting;
        return nullptr;
    }
    case WM_USER:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_CLOSE:
        (waitLog.waiting ? waitLog.whileWaiting : waitLog.after).push_back(msg);
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Runs `sleep 0.5` as the program runs its print and play commands.
void WaitForAChild()
{
    const std::string block = std::string("sleep") + '\0' + "0.5" + '\0' + '\0';
    RESULTCODES res{9, 9};
    char failed[128] = {};
    ASSERT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, block.data(), nullptr, &res, "sleep"), NO_ERROR);
    EXPECT_EQ(res.codeTerminate, 0u);
    EXPECT_EQ(res.codeResult, 0u);
}

TEST_F(WindowTest, AWaitForAChildPaintsAndTakesNoInput)
{
    waitLog = WaitLog{};
    ASSERT_TRUE(WinRegisterClass(1, "WaitingClient", WaitingClient, CS_SIZEREDRAW, 0));
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "WaitingClient", "Main", 0, NULLHANDLE,
                                    MENU_MAIN, &client);
    ASSERT_NE(frame, NULLHANDLE);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    pmtest::Flush();

    // What happens to the window while the child runs: it is exposed anew,
    // a message is posted to it, and the user presses F10 (the action bar)
    // and asks to close it.
    bool happened = false, menuOpened = false;
    QTimer::singleShot(50, [&] {
        WinInvalidateRect(client, nullptr, FALSE);
        WinPostMsg(client, WM_USER, nullptr, nullptr);
        pmtest::Key(frame, pmtest::KeyName::F10);
        menuOpened = QApplication::activePopupWidget() != nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible()) {
                QCloseEvent close;
                QCoreApplication::sendEvent(top, &close);
            }
        happened = true;
    });
    waitLog.waiting = true;
    WaitForAChild();
    waitLog.waiting = false;

    EXPECT_TRUE(happened) << "nothing was handled during the wait";
    EXPECT_GT(waitLog.paintsWhileWaiting, 0) << "the window was not painted during the wait";
    EXPECT_FALSE(menuOpened) << "F10 reached the window during the wait";
    EXPECT_TRUE(waitLog.whileWaiting.empty()) << "the client got message " << std::hex
                                              << (waitLog.whileWaiting.empty() ? 0 : waitLog.whileWaiting[0]);
    pmtest::Flush();
    // The posted message comes once the wait is over; the key and the
    // close request are gone for good.
    EXPECT_EQ(waitLog.after, std::vector<ULONG>{WM_USER});
    EXPECT_TRUE(pmtest::IsVisible(frame));

    // The same key after the wait does open the action bar.
    pmtest::Key(frame, pmtest::KeyName::F10);
    QWidget *popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup)
        popup->close();
    WinDestroyWindow(frame);
}

} // namespace
