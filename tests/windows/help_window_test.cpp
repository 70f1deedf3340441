// The help window of the Win32 backend under Wine: panels shown with their
// title, text and links; panels the library lacks refused; the keyboard
// way through it (Tab to a link, Enter follows it, Back, Escape closes and
// the focus goes back); F1 in a frame and in its dialog; the cover page.
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/window/pm.h"
#include "platform/window/pmhelp.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/helpwindow.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"
#include "tests/support/tempdir.h"
#include "tests/windows/win32/nativekeys.h"

namespace
{

// Help table 1000: window 98 (and any other) has the extended help panel
// 2; in it, control 6 has panel 3 (subtable 2000).
const USHORT table1000[] = {98, 2000, 0xFFFF, 2, 0, 0, 0, 0};
const USHORT table2000[] = {2, 6, 3, 0, 0};
const HelpTableTemplate helpTables[] = {{1000, table1000, 8}, {2000, table2000, 5}};

// A dialog whose entry field 6 has a panel of its own.
const DlgItemTemplate figureItems[] = {
    {WC_ENTRYFIELD, 6, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 10, 30, 60, 8, nullptr},
    {WC_BUTTON, 1, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 10, 5, 43, 20, nullptr},
};
const DlgTemplate dialogs[] = {
    {77, "Figures", FCF_TITLEBAR | FCF_SYSMENU, WS_VISIBLE | FS_DLGBORDER, 0, 0, 120, 60, figureItems, 2}};

const ResourceCatalogue catalogue = {nullptr, 0,          dialogs, 1,       nullptr, 0,       nullptr,
                                     0,       helpTables, 2,       nullptr, 0,       nullptr, 0};

const char LIBRARY[] = ":panel 1 Start here\n"
                       "Go to [[2 the second page]] or [[3 the figures]].\n"
                       "\n"
                       "- Or to [[4711 nowhere]] & back.\n"
                       ":panel 2 Second page\n"
                       "Back to [[1 the start]].\n"
                       ":panel 3 Figures\n"
                       "About the figures.\n";

bool StartsWith(const std::string &text, const char *start)
{
    return text.rfind(start, 0) == 0;
}

ULONG Display(HWND help, ULONG panel, ULONG form = HM_RESOURCEID)
{
    return LONGFROMMR(
        WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(static_cast<USHORT>(panel)), MPFROMLONG(form)));
}

void Key(nativekeys::Key key)
{
    ASSERT_TRUE(nativekeys::Post(key)) << "nothing has the focus";
    pm::Pump(false);
}

// Delivers what is posted through the main loop's calls, twice over (what
// the first round posts comes in the second); true when WM_QUIT came.
bool QuitPostedWhileDelivering()
{
    constexpr ULONG SENTINEL = 0x7FF0;
    for (int round = 0; round < 2; ++round) {
        WinPostMsg(NULLHANDLE, SENTINEL, nullptr, nullptr);
        QMSG m{};
        for (;;) {
            if (!WinGetMsg(NULLHANDLE, &m, NULLHANDLE, 0, 0))
                return true;
            if (m.hwnd == NULLHANDLE && m.msg == SENTINEL)
                break;
            WinDispatchMsg(NULLHANDLE, &m);
        }
    }
    return false;
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HelpWindow : public testsupport::InTempDir
{
  protected:
    static void SetUpTestSuite()
    {
        WinInitialize(0);
        WinCreateMsgQueue(0, 0);
        WinRegisterClass(NULLHANDLE, "HelpTestClient", ClientProc, 0, 0);
    }

    void SetUp() override
    {
        WinSetProgramResources(&catalogue);
        folders = {dir.path().string()};
        SetHelpLibraryFoldersForTests(&folders);
        records = pm::LiveWindowCount();
    }

    void TearDown() override
    {
        if (help != NULLHANDLE)
            WinDestroyHelpInstance(help);
        if (frame != NULLHANDLE)
            WinDestroyWindow(frame);
        SetHelpLibraryFoldersForTests(nullptr);
        pm::Pump(false);
        EXPECT_EQ(pm::LiveWindowCount(), records) << "every window gives its record back";
    }

    HWND Create(PHELPTABLE table = HELPTABLE_FROM_ID(1000))
    {
        init = HELPINIT{};
        init.cb = sizeof(HELPINIT);
        init.phtHelpTable = table;
        init.pszHelpWindowTitle = title;
        init.pszHelpLibraryName = library;
        help = WinCreateHelpInstance(NULLHANDLE, &init);
        return help;
    }

    // A shown, active frame standing for the main window.
    HWND MakeFrame()
    {
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER;
        HWND client = NULLHANDLE;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpTestClient", "Help test frame", 0, 0, 98,
                                   &client);
        WinSetWindowPos(frame, HWND_TOP, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        pm::Pump(false);
        return frame;
    }

    std::vector<std::string> folders;
    std::size_t records = 0;
    char title[20] = "Tallivar";
    char library[20] = "GOLF.HLP";
    HELPINIT init{};
    HWND help = NULLHANDLE;
    HWND frame = NULLHANDLE;
};

TEST_F(HelpWindow, ShowsAPanelsTitleTextAndLinksAndRefusesPanelsTheLibraryLacks)
{
    testsupport::WriteFile("GOLF.HLP", LIBRARY);
    ASSERT_NE(Create(), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, 0u);
    EXPECT_FALSE(pm::NewestHelpWindow().exists) << "no window before the first panel";

    ASSERT_EQ(Display(help, 1), 0u);
    pm::HelpWindowFacts shown = pm::NewestHelpWindow();
    ASSERT_TRUE(shown.exists);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.title, "Tallivar");
    EXPECT_EQ(shown.text, "Start here\n"
                          "\n"
                          "Go to the second page or the figures.\n"
                          "\n"
                          "- Or to nowhere & back.\n");
    // One button a link to a panel the library has, in the order they come.
    ASSERT_EQ(shown.links.size(), 2u);
    EXPECT_EQ(wn::GetText(shown.links[0]), L"the second page");
    EXPECT_EQ(wn::GetText(shown.links[1]), L"the figures");
    EXPECT_EQ(wn::Focused(), shown.textControl) << "the text has the focus, for a screen reader to read";
    EXPECT_FALSE(shown.backEnabled);

    // A panel the library lacks, or one asked for by name, changes nothing.
    EXPECT_NE(Display(help, 4711), 0u);
    EXPECT_NE(Display(help, 1, HM_PANELNAME), 0u);
    EXPECT_TRUE(StartsWith(pm::NewestHelpWindow().text, "Start here"));

    ASSERT_EQ(Display(help, 3), 0u);
    shown = pm::NewestHelpWindow();
    EXPECT_EQ(shown.text, "Figures\n\nAbout the figures.\n");
    EXPECT_TRUE(shown.links.empty());
    EXPECT_TRUE(shown.backEnabled);

    // Destroying the instance ends its window and its handle.
    ASSERT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_FALSE(pm::NewestHelpWindow().exists);
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, help));
    EXPECT_EQ(Display(help, 1), 0u) << "a message to an ended instance is dropped";
    EXPECT_FALSE(WinDestroyHelpInstance(help));
    help = NULLHANDLE;
}

TEST_F(HelpWindow, TheKeyboardFollowsLinksGoesBackAndClosesGivingTheFocusBack)
{
    testsupport::WriteFile("GOLF.HLP", LIBRARY);
    ASSERT_NE(MakeFrame(), NULLHANDLE);
    void *frameNative = pm::NativeOf(frame);
    ASSERT_EQ(wn::Active(), frameNative);
    ASSERT_NE(Create(), NULLHANDLE);
    ASSERT_EQ(Display(help, 1), 0u);
    pm::HelpWindowFacts shown = pm::NewestHelpWindow();
    ASSERT_EQ(wn::Active(), shown.native);

    // In the text, Tab selects the first link, Tab again the second (the
    // one to a panel the library lacks is plain words), Shift+Tab the first
    // again; Enter follows the link selected.
    Key(nativekeys::Key::Tab);
    EXPECT_EQ(pm::NewestHelpWindow().selected, "the second page");
    Key(nativekeys::Key::Tab);
    EXPECT_EQ(pm::NewestHelpWindow().selected, "the figures");
    Key(nativekeys::Key::BackTab);
    EXPECT_EQ(pm::NewestHelpWindow().selected, "the second page");
    EXPECT_EQ(wn::Focused(), shown.textControl);
    Key(nativekeys::Key::Enter);
    shown = pm::NewestHelpWindow();
    EXPECT_TRUE(StartsWith(shown.text, "Second page")) << shown.text;
    EXPECT_EQ(wn::Focused(), shown.textControl) << "the new panel is read from its start";
    EXPECT_EQ(shown.selected, "");
    EXPECT_TRUE(shown.backEnabled);

    // Back by its underlined letter.
    Key(nativekeys::Key::AltB);
    shown = pm::NewestHelpWindow();
    EXPECT_TRUE(StartsWith(shown.text, "Start here")) << shown.text;
    EXPECT_FALSE(shown.backEnabled);

    // Past the text's last link, Tab goes on to the link buttons; Enter on
    // one follows it too.
    wn::Focus(shown.textControl);
    for (int i = 0; i < 3; ++i)
        Key(nativekeys::Key::Tab);
    EXPECT_EQ(wn::Focused(), shown.links[0]);
    Key(nativekeys::Key::Tab);
    ASSERT_EQ(wn::Focused(), shown.links[1]);
    Key(nativekeys::Key::Enter);
    EXPECT_TRUE(StartsWith(pm::NewestHelpWindow().text, "Figures")) << pm::NewestHelpWindow().text;
    Key(nativekeys::Key::AltB);

    // Escape closes help and the frame has the focus again; the next panel
    // opens it again.
    Key(nativekeys::Key::Escape);
    EXPECT_FALSE(pm::NewestHelpWindow().visible);
    EXPECT_EQ(wn::Active(), frameNative);
    ASSERT_EQ(Display(help, 2), 0u);
    EXPECT_TRUE(pm::NewestHelpWindow().visible);
    EXPECT_EQ(wn::Active(), pm::NewestHelpWindow().native);

    // WM_CLOSE to the help window closes it and nothing more: the program
    // goes on.
    WinPostMsg(pm::NewestHelpWindow().record, WM_CLOSE, nullptr, nullptr);
    EXPECT_FALSE(QuitPostedWhileDelivering()) << "WM_CLOSE ended the program";
    EXPECT_FALSE(pm::NewestHelpWindow().visible);
    EXPECT_EQ(wn::Active(), frameNative);
}

MRESULT FocusOnField(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, 6));
        return MRFROMLONG(TRUE);
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

TEST_F(HelpWindow, F1InTheAssociatedFrameAndItsDialogShowsTheirPanels)
{
    testsupport::WriteFile("GOLF.HLP", LIBRARY);
    ASSERT_NE(MakeFrame(), NULLHANDLE);
    ASSERT_NE(Create(), NULLHANDLE);
    Key(nativekeys::Key::F1);
    EXPECT_FALSE(pm::NewestHelpWindow().exists) << "not yet associated";

    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    Key(nativekeys::Key::F1);
    ASSERT_TRUE(pm::NewestHelpWindow().visible);
    EXPECT_TRUE(StartsWith(pm::NewestHelpWindow().text, "Second page")) << pm::NewestHelpWindow().text;
    Key(nativekeys::Key::Escape);

    // In the dialog, the panel of the focused field; when help closes, the
    // field has the focus again.
    std::string shownInDialog;
    bool focusBack = false;
    pm::Hooks().dialogShown = [&](HWND dialog) {
        void *field = pm::NativeOf(WinWindowFromID(dialog, 6));
        Key(nativekeys::Key::F1);
        shownInDialog = pm::NewestHelpWindow().text;
        Key(nativekeys::Key::Escape);
        focusBack = wn::Focused() == field;
        WinDismissDlg(dialog, DID_OK);
    };
    WinDlgBox(HWND_DESKTOP, frame, FocusOnField, 0, 77, nullptr);
    pm::Hooks().dialogShown = nullptr;
    EXPECT_TRUE(StartsWith(shownInDialog, "Figures")) << shownInDialog;
    EXPECT_TRUE(focusBack);
}

TEST_F(HelpWindow, KeepsWithinTheCoverPage)
{
    testsupport::WriteFile("GOLF.HLP", LIBRARY);
    ASSERT_NE(Create(), NULLHANDLE);
    RECTL cover{0, 0, 420, 300};
    WinSendMsg(help, HM_SET_COVERPAGE_SIZE, MPFROMP(&cover), MPVOID());
    ASSERT_EQ(Display(help, 1), 0u);
    const pm::HelpWindowFacts shown = pm::NewestHelpWindow();
    EXPECT_LE(shown.width, 420);
    EXPECT_LE(shown.height, 300);
    EXPECT_GT(shown.width, 100);
}

// A help instance that cannot be made, and the folders searched in turn:
// the help manager's test over the test driver (tests/resources), which the
// Windows build runs too.

} // namespace
