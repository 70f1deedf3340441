// The Win32 backend's frame under Wine's null graphics driver: the client's
// messages from Windows' own (create, paint, minimise and restore, close),
// and the system menu as the program extends it (About) answering the MM_*
// messages and sending its command to the client.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/dos.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"

namespace
{

constexpr ULONG idMenu = 700, idFile = 701, idExit = 702, idAmpersand = 703, idHelp = 704, idAbout = 10;

const MenuItemTemplate fileItems[] = {{idExit, "E~xit", MIS_TEXT, 0, nullptr, 0},
                                      {idAmpersand, "Smith ~& Co", MIS_TEXT, MIA_DISABLED, nullptr, 0}};
const MenuItemTemplate barItems[] = {{idFile, "~File", MIS_TEXT | MIS_SUBMENU, 0, fileItems, 2},
                                     {idHelp, "~Help", MIS_TEXT, 0, nullptr, 0}};
const MenuTemplate menus[] = {{idMenu, barItems, 2}};

struct Heard {
    std::vector<ULONG> messages;
    std::vector<std::pair<ULONG, USHORT>> commands; // id, source
    std::vector<ULONG> minMax;                      // SWP_MINIMIZE or SWP_RESTORE
};
Heard heard;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    heard.messages.push_back(msg);
    if (msg == WM_COMMAND)
        heard.commands.emplace_back(SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
    if (msg == WM_MINMAXFRAME)
        heard.minMax.push_back(static_cast<const SWP *>(mp1)->fl);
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

    void SetUp() override
    {
        static ResourceCatalogue catalogue{};
        catalogue.menus = menus;
        catalogue.menuCount = 1;
        WinSetProgramResources(&catalogue);
        WinInitialize(0);
        WinCreateMsgQueue(1, 0);
        heard = Heard{};
        before = pm::LiveWindowCount();
        ASSERT_TRUE(WinRegisterClass(1, "TestClient", ClientProc, CS_SIZEREDRAW, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_DLGBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "TestClient", "Frame", 0, NULLHANDLE,
                                   idMenu, &client);
        ASSERT_NE(frame, NULLHANDLE);
        Flush();
    }
    void TearDown() override
    {
        WinDestroyWindow(frame);
        EXPECT_EQ(pm::LiveWindowCount(), before);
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

} // namespace
