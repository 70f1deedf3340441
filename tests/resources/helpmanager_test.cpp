// The help manager as the program uses it: a help instance over GOLF.HLP
// and help table 1000 shows panels in a help window, refuses panels the
// library lacks, follows links, keeps to the cover page, answers F1 in the
// frame it is associated with, and fails with a non-zero return code when
// the library cannot be had.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmhelp.h"
#include "resources/catalogue.h"
#include "tests/support/tempdir.h"

namespace
{

std::string ProgramLibrary()
{
    std::ifstream in(HELP_LIBRARY_SOURCE, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ShownText()
{
    return pmtest::HelpWindow().text;
}

bool StartsWith(const std::string &text, const char *start)
{
    return text.rfind(start, 0) == 0;
}

ULONG Display(HWND help, ULONG panel, ULONG form = HM_RESOURCEID)
{
    return LONGFROMMR(
        WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(static_cast<USHORT>(panel)), MPFROMLONG(form)));
}

class HelpManager : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        WinSetProgramResources(&ProgramResources());
        // Only the working directory is searched, so that a library beside
        // the test or an installed one cannot stand in.
        folders = {dir.path().string()};
        SetHelpLibraryFoldersForTests(&folders);
    }

    void TearDown() override
    {
        if (help != NULLHANDLE)
            WinDestroyHelpInstance(help);
        SetHelpLibraryFoldersForTests(nullptr);
        DeleteClosedWindows();
    }

    // Windows are deleted once control is back in the event loop; tests
    // have no loop running, so they let it happen here.
    static void DeleteClosedWindows() { pmtest::DeleteEndedWindows(); }

    // The help instance as the program makes it at start-up.
    HWND Create(PHELPTABLE table = HELPTABLE_FROM_ID(1000))
    {
        init = HELPINIT{};
        init.cb = sizeof(HELPINIT);
        init.phtHelpTable = table;
        init.pszHelpWindowTitle = title;
        init.fShowPanelId = CMIC_HIDE_PANEL_ID;
        init.pszHelpLibraryName = library;
        help = WinCreateHelpInstance(NULLHANDLE, &init);
        return help;
    }

    std::vector<std::string> folders;
    char title[20] = "Tallivar";
    char library[20] = "GOLF.HLP";
    HELPINIT init{};
    HWND help = NULLHANDLE;
};

TEST_F(HelpManager, ShowsAPanelInAHelpWindowAndRefusesPanelsTheLibraryLacks)
{
    testsupport::WriteFile("GOLF.HLP", ProgramLibrary());
    ASSERT_NE(Create(), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, 0u);
    EXPECT_FALSE(pmtest::HelpWindow().exists) << "no window before the first panel";

    EXPECT_EQ(Display(help, 1), 0u);
    const pmtest::HelpView window = pmtest::HelpWindow();
    ASSERT_TRUE(window.exists);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.title, "Tallivar");
    EXPECT_TRUE(StartsWith(ShownText(), "Using Tallivar")) << ShownText();

    EXPECT_EQ(Display(help, 2981), 0u);
    EXPECT_TRUE(StartsWith(ShownText(), "Handicaps")) << ShownText();

    // A panel the library lacks, or one asked for by name, shows nothing.
    EXPECT_NE(Display(help, 4711), 0u);
    EXPECT_NE(Display(help, 1, HM_PANELNAME), 0u);
    EXPECT_TRUE(StartsWith(ShownText(), "Handicaps"));

    // Destroying the instance closes its window and ends its handle.
    ASSERT_TRUE(WinDestroyHelpInstance(help));
    DeleteClosedWindows();
    EXPECT_FALSE(pmtest::HelpWindow().exists);
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, help));
    EXPECT_EQ(Display(help, 1), 0u) << "a message to an ended instance is dropped";
    EXPECT_FALSE(WinDestroyHelpInstance(help));
    help = NULLHANDLE;
}

TEST_F(HelpManager, LinksLeadToTheirPanelsAndBackReturns)
{
    testsupport::WriteFile("GOLF.HLP", ":panel 1 Start here\n"
                                       "Go to [[2 the second page]].\n"
                                       ":panel 2 Second page\n"
                                       "The end.\n");
    ASSERT_NE(Create(), NULLHANDLE);
    ASSERT_EQ(Display(help, 1), 0u);
    ASSERT_TRUE(pmtest::HelpWindow().exists);

    // The keyboard way to a link: Tab to it, Enter to follow it.
    pmtest::KeyInHelp(pmtest::KeyName::Tab);
    pmtest::KeyInHelp(pmtest::KeyName::Enter);
    EXPECT_TRUE(StartsWith(ShownText(), "Second page")) << ShownText();

    ASSERT_TRUE(pmtest::HelpWindow().hasBack);
    EXPECT_TRUE(pmtest::HelpWindow().backEnabled);
    pmtest::ClickHelpBack();
    EXPECT_TRUE(StartsWith(ShownText(), "Start here")) << ShownText();
    EXPECT_FALSE(pmtest::HelpWindow().backEnabled);

    // Escape closes help; the next panel opens it again.
    pmtest::KeyInHelp(pmtest::KeyName::Escape);
    EXPECT_FALSE(pmtest::HelpWindow().visible);
    ASSERT_EQ(Display(help, 2), 0u);
    EXPECT_TRUE(pmtest::HelpWindow().visible);
}

TEST_F(HelpManager, TheHelpWindowKeepsWithinTheCoverPage)
{
    testsupport::WriteFile("GOLF.HLP", ProgramLibrary());
    ASSERT_NE(Create(), NULLHANDLE);
    RECTL cover{0, 0, 420, 300};
    // The program posts this message; the pointer stays valid meanwhile.
    ASSERT_TRUE(WinPostMsg(help, HM_SET_COVERPAGE_SIZE, MPFROMP(&cover), MPVOID()));
    pmtest::Flush();
    WinSendMsg(help, HM_SET_COVERPAGE_SIZE, MPFROMP(&cover), MPVOID());
    ASSERT_EQ(Display(help, 1), 0u);
    const pmtest::HelpView window = pmtest::HelpWindow();
    ASSERT_TRUE(window.exists);
    EXPECT_LE(window.width, 420);
    EXPECT_LE(window.height, 300);
    EXPECT_GT(window.width, 0);
}

TEST_F(HelpManager, LooksInTheFoldersInTurn)
{
    for (const char *folder : {"first", "second", "third"})
        std::filesystem::create_directory(folder);
    testsupport::WriteFile("first/GOLF.HLP", ":panel 1 From the first folder\nx\n");
    testsupport::WriteFile("second/GOLF.HLP", ":panel 1 From the second folder\nx\n");
    testsupport::WriteFile("third/GOLF.HLP", ":panel 1 From the third folder\nx\n");
    struct Case {
        std::vector<std::string> folders;
        const char *title;
    };
    const std::string base = dir.path().string() + "/";
    const Case cases[] = {
        {{base + "first", base + "second"}, "From the first folder"},
        {{base + "none", base + "second", base + "third"}, "From the second folder"},
        {{base + "none", base + "none2", base + "third"}, "From the third folder"},
    };
    for (const Case &c : cases) {
        folders = c.folders;
        ASSERT_NE(Create(), NULLHANDLE) << c.title;
        ASSERT_EQ(Display(help, 1), 0u);
        EXPECT_TRUE(StartsWith(ShownText(), c.title)) << ShownText();
        WinDestroyHelpInstance(help);
        help = NULLHANDLE;
        DeleteClosedWindows();
    }
}

TEST_F(HelpManager, FailsWithANonZeroReturnCodeWithoutItsLibraryOrTable)
{
    struct Case {
        const char *name;
        const char *libraryText; // null: no file at all
        PHELPTABLE table;
        ULONG returnCode;
    };
    const Case cases[] = {
        {"no library anywhere", nullptr, HELPTABLE_FROM_ID(1000), HMERR_NO_HELP_LIBRARY},
        {"a library that is not one", "just some text\n", HELPTABLE_FROM_ID(1000), HMERR_BAD_HELP_LIBRARY},
        {"no such help table", ":panel 1 A\nx\n", HELPTABLE_FROM_ID(4711), HMERR_NO_HELP_TABLE},
        {"a table given by address", ":panel 1 A\nx\n", reinterpret_cast<PHELPTABLE>(std::uintptr_t{0x1000}),
         HMERR_NO_HELP_TABLE},
    };
    for (const Case &c : cases) {
        std::remove("GOLF.HLP");
        if (c.libraryText)
            testsupport::WriteFile("GOLF.HLP", c.libraryText);
        EXPECT_EQ(Create(c.table), NULLHANDLE) << c.name;
        EXPECT_EQ(init.ulReturnCode, c.returnCode) << c.name;
    }
    EXPECT_FALSE(pmtest::HelpWindow().exists);
}

// The main window as far as F1 needs it: a frame with a client.
ULONG focusId = 0;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A dialog whose entry field 6 is an item of help subtable 2000.
const DlgItemTemplate figureItems[] = {
    {WC_ENTRYFIELD, 6, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 10, 30, 60, 8, nullptr},
    {WC_BUTTON, 1, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 10, 5, 43, 20, nullptr},
};
const DlgTemplate figureDialog = {
    77, "Figures", FCF_TITLEBAR | FCF_SYSMENU, WS_VISIBLE | FS_DLGBORDER, 0, 0, 120, 60, figureItems, 2};

MRESULT FocusOn(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, focusId));
        return MRFROMLONG(TRUE);
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

TEST_F(HelpManager, F1InTheAssociatedFrameOrItsDialogsShowsTheirHelpPanel)
{
    // The program's catalogue with one more dialog.
    ResourceCatalogue catalogue = ProgramResources();
    std::vector<DlgTemplate> dialogs(catalogue.dialogs, catalogue.dialogs + catalogue.dialogCount);
    dialogs.push_back(figureDialog);
    catalogue.dialogs = dialogs.data();
    catalogue.dialogCount = dialogs.size();
    WinSetProgramResources(&catalogue);

    testsupport::WriteFile("GOLF.HLP", ProgramLibrary());
    ASSERT_TRUE(WinRegisterClass(NULLHANDLE, "HelpTestClient", ClientProc, 0, 0));
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_DLGBORDER;
    HWND client = NULLHANDLE;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpTestClient", "Help test frame", 0, 0, 98, &client);
    ASSERT_NE(frame, NULLHANDLE);
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    ASSERT_TRUE(pmtest::IsVisible(frame));

    ASSERT_NE(Create(), NULLHANDLE);
    // Not yet associated: F1 shows nothing.
    pmtest::KeyToWindow(frame, pmtest::KeyName::F1);
    EXPECT_FALSE(pmtest::HelpWindow().exists);

    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    pmtest::KeyToWindow(frame, pmtest::KeyName::F1);
    ASSERT_TRUE(pmtest::HelpWindow().exists);
    EXPECT_TRUE(pmtest::HelpWindow().visible);
    EXPECT_TRUE(StartsWith(ShownText(), "Keys and menus")) << ShownText();

    // In a dialog the frame owns: the panel of the focused control when the
    // help subtable names it, else the extended help panel.
    struct Case {
        ULONG focus;
        const char *panelTitle;
    };
    for (const Case &c : {Case{6, "Handicaps"}, Case{1, "Keys and menus"}}) {
        Display(help, 2920);
        focusId = c.focus;
        pmtest::OnNextDialog([](HWND dialog) {
            pmtest::Key(dialog, pmtest::KeyName::F1);
            WinDismissDlg(dialog, DID_OK);
        });
        WinDlgBox(HWND_DESKTOP, frame, FocusOn, 0, 77, nullptr);
        EXPECT_TRUE(StartsWith(ShownText(), c.panelTitle)) << ShownText();
    }

    EXPECT_FALSE(WinAssociateHelpInstance(help, 0x7FFF0001)) << "no such window";
    WinDestroyWindow(frame);
    WinSetProgramResources(&ProgramResources());
}

} // namespace
