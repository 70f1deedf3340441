// The Win32 backend's frame under Wine's null graphics driver: the client's
// messages from Windows' own (create, paint, minimise and restore, close),
// the system menu as the program extends it (About) answering the MM_*
// messages and sending its command to the client, and a live DPI change.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/dos.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"
#include "tests/windows/win32/nativesend.h"

namespace
{

constexpr ULONG idMenu = 700, idFile = 701, idExit = 702, idAmpersand = 703, idHelp = 704, idAbout = 10;

const MenuItemTemplate fileItems[] = {{idExit, "E~xit", MIS_TEXT, 0, nullptr, 0},
                                      {idAmpersand, "Smith ~& Co", MIS_TEXT, MIA_DISABLED, nullptr, 0}};
const MenuItemTemplate barItems[] = {{idFile, "~File", MIS_TEXT | MIS_SUBMENU, 0, fileItems, 2},
                                     {idHelp, "~Help", MIS_TEXT, 0, nullptr, 0}};
const MenuTemplate menus[] = {{idMenu, barItems, 2}};

constexpr ULONG idDialog = 800, idEntry = 801;
const DlgItemTemplate dialogItems[] = {
    {WC_ENTRYFIELD, idEntry, "", ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 10, 30, 80, 8, nullptr},
    {WC_BUTTON, DID_OK, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 10, 8, 40, 12, nullptr},
};
const DlgTemplate dialogs[] = {{idDialog, "Entry", FCF_TITLEBAR, WS_VISIBLE | FS_DLGBORDER, 40, 40, 120, 50,
                                dialogItems, std::size(dialogItems)}};

struct Heard {
    std::vector<ULONG> messages;
    std::vector<std::pair<ULONG, USHORT>> commands; // id, source
    std::vector<ULONG> minMax;                      // SWP_MINIMIZE or SWP_RESTORE
    std::vector<double> paintScales;                // pm::Scale() at each paint
};
Heard heard;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    heard.messages.push_back(msg);
    if (msg == WM_COMMAND)
        heard.commands.emplace_back(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
    if (msg == WM_MINMAXFRAME)
        heard.minMax.push_back(static_cast<const SWP *>(mp1)->fl);
    if (msg == WM_PAINT)
        heard.paintScales.push_back(pm::Scale());
    if (msg == WM_CLOSE)
        return nullptr; // the program decides; this test does not end
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool WasHeard(ULONG msg)
{
    for (ULONG m : heard.messages)
        if (m == msg)
            return true;
    return false;
}

// Handles what Windows and the posted queue hold, a few rounds.
void Flush()
{
    for (int round = 0; round < 5; ++round) {
        pm::Pump(false);
        while (pm::DeliverOnePosted()) {
        }
    }
}

class Frame : public ::testing::Test
{
  protected:
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    std::size_t before = 0;
    double scale = 1;

    void SetUp() override
    {
        static ResourceCatalogue catalogue{};
        catalogue.menus = menus;
        catalogue.menuCount = 1;
        catalogue.dialogs = dialogs;
        catalogue.dialogCount = std::size(dialogs);
        WinSetProgramResources(&catalogue);
        WinInitialize(0);
        WinCreateMsgQueue(1, 0);
        heard = Heard{};
        before = pm::LiveWindowCount();
        scale = pm::Scale();
        ASSERT_TRUE(WinRegisterClass(1, "TestClient", ClientProc, CS_SIZEREDRAW, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_DLGBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "TestClient", "Frame", 0, NULLHANDLE,
                                   idMenu, &client);
        ASSERT_NE(frame, NULLHANDLE);
        Flush();
    }
    void TearDown() override
    {
        pm::SetDpi(Dpi(1)); // as it was, whatever a test left
        pm::Hooks() = pm::TestHooks{};
        WinDestroyWindow(frame);
        EXPECT_EQ(pm::LiveWindowCount(), before);
    }
    int Dpi(double times) const { return static_cast<int>(std::lround(scale * 96 * times)); }
    // What Windows sends as the frame moves to a screen of `times` the
    // DPI it had at the start: the new DPI, and the outer rectangle at
    // (x, y) whose client is `times` as large as it was (the borders kept:
    // Wine draws them the same at any DPI).
    void MoveToScreen(double times, int x, int y, int clientCx, int clientCy)
    {
        void *native = pm::NativeOf(frame);
        int ox, oy, ocx, ocy, ccx, ccy;
        wn::OuterRect(native, ox, oy, ocx, ocy);
        wn::ClientSize(native, ccx, ccy);
        nativesend::DpiChanged(native, Dpi(times), x, y,
                               ocx - ccx + static_cast<int>(std::lround(clientCx * times)),
                               ocy - ccy + static_cast<int>(std::lround(clientCy * times)));
    }
};

TEST_F(Frame, ClientHearsCreatePaintMinimiseRestoreAndClose)
{
    ASSERT_FALSE(heard.messages.empty());
    EXPECT_EQ(heard.messages.front(), WM_CREATE);
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    heard.messages.clear();
    WinInvalidateRegion(client, NULLHANDLE, FALSE);
    Flush();
    EXPECT_TRUE(WasHeard(WM_PAINT));

    wn::Minimise(pm::NativeOf(frame), true);
    Flush();
    wn::Minimise(pm::NativeOf(frame), false);
    Flush();
    EXPECT_EQ(heard.minMax, (std::vector<ULONG>{SWP_MINIMIZE, SWP_RESTORE}));

    heard.messages.clear();
    wn::PostClose(pm::NativeOf(frame));
    Flush();
    EXPECT_TRUE(WasHeard(WM_CLOSE));
    EXPECT_TRUE(WinIsWindow(1, frame)); // the program decides whether to end
}

TEST_F(Frame, SystemMenuTakesTheProgramsAboutAndSendsItToTheClient)
{
    // What the program's WM_CREATE does: find the system menu's pull-down
    // through its first item, then add a separator and About.
    HWND systemMenu = WinWindowFromID(frame, FID_SYSMENU);
    ASSERT_NE(systemMenu, NULLHANDLE);
    USHORT firstId = SHORT1FROMMR(WinSendMsg(systemMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    EXPECT_EQ(firstId, SC_SYSMENU);
    MENUITEM first{};
    ASSERT_TRUE(
        LONGFROMMR(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(firstId, FALSE), MPFROMP(&first))));
    HWND pullDown = first.hwndSubMenu;
    ASSERT_NE(pullDown, NULLHANDLE);
    const ULONG itemsBefore = LONGFROMMR(WinSendMsg(pullDown, MM_QUERYITEMCOUNT, nullptr, nullptr));
    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    WinSendMsg(pullDown, MM_INSERTITEM, MPFROMP(&separator), nullptr);
    MENUITEM about{MIT_END, MIS_TEXT, 0, idAbout, NULLHANDLE, 0};
    WinSendMsg(pullDown, MM_INSERTITEM, MPFROMP(&about), MPFROMP("~About Tallivar"));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(pullDown, MM_QUERYITEMCOUNT, nullptr, nullptr)), itemsBefore + 2);
    char text[32];
    WinSendMsg(systemMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(idAbout, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "~About Tallivar");
    // Size and Maximize are there, disabled, as the old system had them.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(systemMenu, MM_QUERYITEMATTR, MPFROM2SHORT(SC_MAXIMIZE, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);

    // Windows' system menu gives the program's item by its id.
    wn::PostSystemCommand(pm::NativeOf(frame), idAbout);
    Flush();
    EXPECT_EQ(heard.commands, (std::vector<std::pair<ULONG, USHORT>>{{idAbout, CMDSRC_MENU}}));

    // The action bar holds the template's items, "~&" kept as written.
    HWND bar = WinWindowFromID(frame, FID_MENU);
    ASSERT_TRUE(pm::IsActionBar(bar));
    WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(idAmpersand, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "Smith ~& Co");
    EXPECT_EQ(pm::MnemonicText("Smith ~& Co"), L"Smith && Co");
    EXPECT_EQ(pm::MnemonicText("E~xit"), L"E&xit");
    heard.commands.clear();
    pm::ChooseMenuItem(bar, idExit);
    pm::ChooseMenuItem(bar, idAmpersand); // disabled: nothing
    Flush();
    EXPECT_EQ(heard.commands, (std::vector<std::pair<ULONG, USHORT>>{{idExit, CMDSRC_MENU}}));
    EXPECT_TRUE(WasHeard(WM_INITMENU));
}

TEST_F(Frame, ModalWaitKeepsPaintingHoldsPostedMessagesAndRefusesInput)
{
    // The hook WinInitialize gave the process services, as a child
    // program's wait calls it.
    PFNWAITHOOK hook = DosSetWaitHook(nullptr);
    DosSetWaitHook(hook);
    ASSERT_NE(hook, nullptr);
    void *native = pm::NativeOf(frame);
    heard.messages.clear();
    hook(WAIT_BEGIN);
    EXPECT_FALSE(wn::IsEnabled(native));
    EXPECT_TRUE(wn::OnKey(pm::NativeOf(client), wn::Key::F1, false)); // taken, and dropped
    WinPostMsg(client, WM_USER, nullptr, nullptr);
    WinInvalidateRegion(client, NULLHANDLE, FALSE);
    for (int i = 0; i < 5; ++i)
        hook(WAIT_STEP);
    EXPECT_TRUE(WasHeard(WM_PAINT));
    EXPECT_FALSE(WasHeard(WM_USER));
    hook(WAIT_END);
    EXPECT_TRUE(wn::IsEnabled(native));
    Flush();
    EXPECT_TRUE(WasHeard(WM_USER));
}

TEST_F(Frame, ALiveDpiChangeRepaintsTheMainWindowAtTheNewScale)
{
    void *native = pm::NativeOf(frame);
    int x, y, cx, cy, clientCx, clientCy;
    wn::OuterRect(native, x, y, cx, cy);
    wn::ClientSize(native, clientCx, clientCy);
    RECTL pels{};
    WinQueryWindowRect(client, &pels);
    // To a screen of one and a half times the DPI (the window grown so
    // stays within Wine's screen), and back.
    struct Step {
        double times;
        int x, y;
    };
    for (const Step &step : {Step{1.5, x + 40, y + 30}, Step{1, x, y}}) {
        SCOPED_TRACE(step.times);
        heard.paintScales.clear();
        MoveToScreen(step.times, step.x, step.y, clientCx, clientCy);
        Flush();
        // The frame takes the rectangle suggested.
        int nx, ny, ncx, ncy, nClientCx, nClientCy;
        wn::OuterRect(native, nx, ny, ncx, ncy);
        wn::ClientSize(native, nClientCx, nClientCy);
        EXPECT_EQ(nx, step.x);
        EXPECT_EQ(ny, step.y);
        EXPECT_EQ(nClientCx, std::lround(clientCx * step.times));
        EXPECT_EQ(nClientCy, std::lround(clientCy * step.times));
        // The client is painted again at the new scale, and the program
        // sees the window as large as before in its own pels: the same
        // picture and text, drawn larger.
        EXPECT_DOUBLE_EQ(pm::Scale(), scale * step.times);
        ASSERT_FALSE(heard.paintScales.empty());
        EXPECT_DOUBLE_EQ(heard.paintScales.back(), scale * step.times);
        RECTL now{};
        WinQueryWindowRect(client, &now);
        EXPECT_EQ(now.xRight, pels.xRight);
        EXPECT_EQ(now.yTop, pels.yTop);
    }
}

TEST_F(Frame, ADialogOpenThroughADpiChangeStaysUsableAndTheNextIsMadeAtTheNewScale)
{
    pm::Hooks().dialogTimeout = [] { return 20000; };
    pm::Hooks().dialogAbandoned = [](HWND, const std::string &) { ADD_FAILURE() << "dialog abandoned"; };
    int clientCx, clientCy;
    wn::ClientSize(pm::NativeOf(frame), clientCx, clientCy);
    struct Seen {
        int entryCx = 0, entryCy = 0, fontHeight = 0;
        ULONG result = 0;
        std::string entered;
    };
    // Opens the dialog over the frame, does `meanwhile` in it, then types
    // a name into its entry field and presses Enter.
    auto run = [this](const std::function<void(HWND)> &meanwhile) {
        Seen seen;
        pm::Hooks().dialogShown = [&seen, &meanwhile](HWND dialog) {
            void *entry = pm::NativeOf(WinWindowFromID(dialog, idEntry));
            wn::ClientSize(entry, seen.entryCx, seen.entryCy);
            double average;
            wn::FontMetrics(wn::FontOfWindow(entry), average, seen.fontHeight);
            meanwhile(dialog);
            for (wchar_t c : std::wstring(L"Ann"))
                wn::PostCharacter(entry, c);
            pm::Pump(false);
            char text[16] = "";
            WinQueryDlgItemText(dialog, idEntry, sizeof text, text);
            seen.entered = text;
            wn::PostKey(entry, wn::Key::Enter);
        };
        seen.result = WinDlgBox(HWND_DESKTOP, frame, WinDefDlgProc, NULLHANDLE, idDialog, nullptr);
        return seen;
    };
    const Seen before = run([](HWND) {});
    // The frame moves to a screen of one and a half times the DPI while
    // the dialog is open, and Windows tells the dialog too: it keeps its
    // focus and takes what is typed.
    const Seen through = run([&](HWND dialog) {
        MoveToScreen(1.5, 60, 60, clientCx, clientCy);
        void *native = pm::NativeOf(dialog);
        int x, y, cx, cy;
        wn::OuterRect(native, x, y, cx, cy);
        nativesend::DpiChanged(native, Dpi(1.5), x, y, cx * 3 / 2, cy * 3 / 2);
        pm::Pump(false);
        EXPECT_TRUE(WinIsWindowVisible(dialog));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, idEntry));
    });
    // The next dialog is made at the new scale (as at a start on that
    // screen), its field still a line of its font high, and works too.
    const Seen after = run([](HWND) {});
    EXPECT_DOUBLE_EQ(pm::Scale(), 1.5 * scale);
    for (const Seen *seen : {&before, &through, &after}) {
        EXPECT_EQ(seen->result, static_cast<ULONG>(DID_OK));
        EXPECT_EQ(seen->entered, "Ann");
        EXPECT_GE(seen->entryCy, seen->fontHeight);
    }
    std::printf("the entry field before %dx%d (its font %d px), after %dx%d (%d px)\n", before.entryCx,
                before.entryCy, before.fontHeight, after.entryCx, after.entryCy, after.fontHeight);
}

} // namespace
