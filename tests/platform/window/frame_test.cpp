// Standard windows: creation of frame and client, the system menu and the
// action bar as menu windows, commands from menus, and the message loop
// with a dialog's loop inside it.
#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// The client's log must start with WM_CREATE, and by then the client already has its parent: the
// frame and its system menu are built first and the client is put inside them. A client may
// therefore look up its frame's menus while it handles WM_CREATE.
TEST_F(FrameTest, ClientIsCreatedInsideTheFrame)
{
    Create();
    ASSERT_FALSE(clientLog.messages.empty());
    EXPECT_EQ(clientLog.messages.front().msg, WM_CREATE);
    EXPECT_EQ(clientLog.parentAtCreate, frame);
    EXPECT_NE(clientLog.sysMenuAtCreate, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_NE(WinWindowFromID(frame, FID_MENU), NULLHANDLE);
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), MENU_MAIN);
    WinSetWindowText(frame, "Main v5.0");
    EXPECT_EQ(pmtest::WindowTitle(frame), "Main v5.0");
}

TEST_F(FrameTest, CreationFailsForAnUnknownClassOrARefusingClient)
{
    ULONG flags = FCF_TITLEBAR;
    HWND none = NULLHANDLE;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "NoSuchClass", "", 0, NULLHANDLE, 1, &none),
              NULLHANDLE);
    clientLog.refuseCreate = true;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "LoggingClient", "", 0, NULLHANDLE, 1, &none),
              NULLHANDLE);
    // The single WM_DESTROY comes from the second attempt. The unknown class never reached
    // LoggingClient, while a client that refuses WM_CREATE is still told of its destruction, once,
    // so what it took before refusing can be given back.
    EXPECT_EQ(ClientGot(WM_DESTROY).size(), 1u);
}

// One menu item reduced to what the tests compare. The defaulted operator== lets whole vectors of
// entries be checked with one EXPECT_EQ.
struct MenuEntry {
    USHORT id;
    bool separator;
    bool disabled;
    bool operator==(const MenuEntry &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MenuEntry. A separator with id 0 prints as "{0 separator}".
void PrintTo(const MenuEntry &e, std::ostream *out)
{
    *out << "{" << e.id << (e.separator ? " separator" : "") << (e.disabled ? " disabled" : "") << "}";
}

// The system menu is itself a menu with one item, SC_SYSMENU, and the commands stand in the
// submenu of that item. The result is that submenu's window, or NULLHANDLE when the item cannot be
// queried.
HWND PullDownOf(HWND window)
{
    MENUITEM item{};
    HWND sys = WinWindowFromID(window, FID_SYSMENU);
    if (!LONGFROMMR(WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item))))
        return NULLHANDLE;
    return item.hwndSubMenu;
}

// Reads a menu by position, but asks for style and attribute by id, because those messages take
// ids. Separators may share id 0: a query for it can answer with another separator than the one at
// position i, which makes no difference to the entry. FALSE keeps each query out of the submenus.
std::vector<MenuEntry> Entries(HWND menu)
{
    std::vector<MenuEntry> entries;
    SHORT count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    for (SHORT i = 0; i < count; ++i) {
        USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), nullptr));
        MENUITEM item{};
        WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        bool disabled = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                                MPFROMSHORT(MIA_DISABLED))) != 0;
        entries.push_back({id, (item.afStyle & MIS_SEPARATOR) != 0, disabled});
    }
    return entries;
}

// What the program does to its dialogs: away with disabled items and
// separators, from the last position to the first.
void Trim(HWND menu)
{
    SHORT count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    // Going backwards, a deletion moves just the positions already visited. Forwards, the item
    // after a deleted one would slide into its place and be skipped. An empty menu starts at -1
    // and does nothing, which needs the signed SHORT.
    for (SHORT p = static_cast<SHORT>(count - 1); p >= 0; --p) {
        USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(p), nullptr));
        MENUITEM item{};
        WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        bool disabled = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                                MPFROMSHORT(MIA_DISABLED))) != 0;
        // Deletion goes by id, so with separators at 5 and 7 the one at 7 may cause the one at 5
        // to go. The outcome is the same: the survivor is then at 6, still ahead of the loop, and
        // is deleted on the next pass.
        if (disabled || (item.afStyle & MIS_SEPARATOR))
            WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
    }
}

TEST_F(FrameTest, SystemMenuOfAFrameWithAMinimiseButton)
{
    Create();
    EXPECT_EQ(Entries(PullDownOf(frame)), (std::vector<MenuEntry>{{SC_RESTORE, false, true},
                                                                  {SC_MOVE, false, false},
                                                                  {SC_SIZE, false, true},
                                                                  {SC_MINIMIZE, false, false},
                                                                  {SC_MAXIMIZE, false, true},
                                                                  {0, true, false},
                                                                  {SC_CLOSE, false, false},
                                                                  {0, true, false},
                                                                  {SC_TASKMANAGER, false, false}}));
}

TEST_F(WindowTest, TrimmedDialogSystemMenuKeepsWhatWorks)
{
    std::vector<MenuEntry> before, after;
    // The callback runs while WinDlgBox is still in its loop, so capturing locals by reference is
    // sound. It must click DID_OK at the end, for WinDlgBox returns when the dialog is dismissed.
    pmtest::OnNextDialog([&](HWND d) {
        HWND pull = PullDownOf(d);
        before = Entries(pull);
        Trim(pull);
        after = Entries(pull);
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    // This has to be an ASSERT, since before[3] is read next. Of the nine entries four are
    // disabled and two are separators, which leaves the three expected after trimming.
    ASSERT_EQ(before.size(), 9u);
    EXPECT_EQ(before[3], (MenuEntry{SC_MINIMIZE, false, true})); // a dialog cannot be minimised
    EXPECT_EQ(after, (std::vector<MenuEntry>{
                         {SC_MOVE, false, false}, {SC_CLOSE, false, false}, {SC_TASKMANAGER, false, false}}));
}

TEST_F(WindowTest, DialogWithoutTitleBarHasNoSystemMenu)
{
    HWND sys = NULLHANDLE;
    pmtest::OnNextDialog([&](HWND d) {
        sys = WinWindowFromID(d, FID_SYSMENU);
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr);
    EXPECT_EQ(sys, NULLHANDLE);
}

TEST_F(FrameTest, AddedSystemMenuItemSendsItsCommandToTheClient)
{
    Create();
    HWND pull = PullDownOf(frame);
    // MIT_END appends. The separator has id 0 and the text item id 10, the value its WM_COMMAND
    // will carry.
    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    MENUITEM about{MIT_END, MIS_TEXT, 0, 10, NULLHANDLE, 0};
    WinSendMsg(pull, MM_INSERTITEM, MPFROMP(&separator), nullptr);
    // MM_INSERTITEM answers the position, not the id. The nine standard entries take 0 to 8 and
    // the separator 9, so the new item lands at 10, which happens to equal its id.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(pull, MM_INSERTITEM, MPFROMP(&about), MPFROMP("~About"))), 10);
    char text[20];
    WinSendMsg(pull, MM_QUERYITEMTEXT, MPFROM2SHORT(10, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "~About");
    pmtest::ChooseMenuItem(frame, 10);
    pmtest::Flush();
    // The low word of mp2 names the source of the command, a menu, and the high word says that no
    // mouse was used.
    EXPECT_EQ(ClientGot(WM_COMMAND),
              (std::vector<std::pair<ULONG, ULONG>>{{10, MAKELONG(CMDSRC_MENU, FALSE)}}));
    ASSERT_FALSE(ClientGot(WM_INITMENU).empty());
    EXPECT_EQ(ClientGot(WM_INITMENU).front().second, pull);
}

TEST_F(FrameTest, ActionBarItemsAreMenuWindows)
{
    Create();
    HWND bar = WinWindowFromID(frame, FID_MENU);
    EXPECT_EQ(Entries(bar), (std::vector<MenuEntry>{{CMD_FILE, false, false}, {CMD_HELP, false, false}}));
    char text[40];
    // CMD_EXIT is not on the bar but in the File pull-down, so this text query, sent to the bar,
    // has to search the submenus too.
    WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(CMD_EXIT, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "E~xit & leave");
    // The length includes the terminating null: 3 leaves room for two characters. The buffer still
    // holds the longer text from before, so a missing null would show in the comparison.
    WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(CMD_EXIT, 3), MPFROMP(text));
    EXPECT_STREQ(text, "E~");
    MENUITEM file{};
    WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(CMD_FILE, FALSE), MPFROMP(&file));
    EXPECT_TRUE(file.afStyle & MIS_SUBMENU);
    EXPECT_EQ(Entries(file.hwndSubMenu),
              (std::vector<MenuEntry>{{CMD_OPEN, false, false}, {CMD_EXIT, false, false}}));
}

// One choice from the action bar and what the client must then have received; each pair in
// commands is mp1 and mp2 of a WM_COMMAND.
struct ChoiceCase {
    const char *what;
    USHORT chosen;
    bool disableFirst;
    std::vector<std::pair<ULONG, ULONG>> commands;
    std::vector<ULONG> initMenus; // mp1 of each WM_INITMENU
};

void PrintTo(const ChoiceCase &c, std::ostream *out)
{
    *out << c.what;
}

class MenuChoice : public FrameTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(MenuChoice, PostsTheCommandAfterWmInitMenu)
{
    const ChoiceCase &c = GetParam();
    Create();
    // TRUE extends the search to the submenus, which is needed because the disabled item sits in a
    // pull-down. The second parameter is mask and value, so no attribute other than MIA_DISABLED
    // changes.
    if (c.disableFirst)
        WinSendMsg(WinWindowFromID(frame, FID_MENU), MM_SETITEMATTR, MPFROM2SHORT(c.chosen, TRUE),
                   MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    pmtest::ChooseMenuItem(frame, c.chosen);
    // The command is posted, not sent, and reaches the client when the queue is emptied.
    pmtest::Flush();
    EXPECT_EQ(ClientGot(WM_COMMAND), c.commands);
    // Only mp1, the menu's id, is compared. The other half of the pair is a window handle, which
    // the table cannot know in advance.
    std::vector<ULONG> inits;
    for (const auto &m : ClientGot(WM_INITMENU))
        inits.push_back(m.first);
    EXPECT_EQ(inits, c.initMenus);
}

// Choosing CMD_OPEN announces its pull-down under the id CMD_FILE, whereas CMD_HELP opens no
// pull-down and the bar announces itself as FID_MENU. A disabled item still has its pull-down
// announced, but no command follows.
const ChoiceCase choiceCases[] = {
    {"an item of a pull-down", CMD_OPEN, false, {{CMD_OPEN, MAKELONG(CMDSRC_MENU, FALSE)}}, {CMD_FILE}},
    {"a command on the bar itself", CMD_HELP, false, {{CMD_HELP, MAKELONG(CMDSRC_MENU, FALSE)}}, {FID_MENU}},
    {"a disabled item does nothing", CMD_EXIT, true, {}, {CMD_FILE}},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuChoice, ::testing::ValuesIn(choiceCases));

TEST_F(FrameTest, MessageLoopReturnsPostedMessagesUntilQuit)
{
    Create();
    for (ULONG i = 1; i <= 3; ++i)
        WinPostMsg(client, WM_USER, MPFROMLONG(i), nullptr);
    WinPostMsg(client, WM_QUIT, nullptr, nullptr);
    WinPostMsg(client, WM_USER, MPFROMLONG(9), nullptr); // after the end: never delivered
    QMSG qmsg{};
    int loops = 0;
    // WinGetMsg answers FALSE when it takes WM_QUIT, so the body runs for the three messages ahead
    // of it and qmsg is left holding WM_QUIT itself.
    while (WinGetMsg(1, &qmsg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(1, &qmsg);
        ++loops;
    }
    EXPECT_EQ(qmsg.msg, WM_QUIT);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(ClientGot(WM_USER), (std::vector<std::pair<ULONG, ULONG>>{{1, 0}, {2, 0}, {3, 0}}));
    WinDestroyMsgQueue(1); // drops the message left behind
}

// WM_USER opens a modal dialog from inside the window procedure, so that call does not return
// until the dialog is dismissed. Every other message goes on to LoggingClient and is recorded in
// the client's log; WM_USER itself is not.
MRESULT DialogOpeningClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER) {
        WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), RecordingDialog, NULLHANDLE, DLG_NOTICE,
                  nullptr);
        return nullptr;
    }
    return LoggingClient(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, ADialogsLoopDeliversMessagesPostedToTheMainWindow)
{
    WinRegisterClass(1, "DialogOpeningClient", DialogOpeningClient, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "DialogOpeningClient", "Main", 0, NULLHANDLE,
                               1, &client);
    bool deliveredMeanwhile = false;
    pmtest::OnNextDialog([&](HWND d) {
        // WM_USER + 1 is used because WM_USER would open a second dialog. This message goes
        // through to LoggingClient, where the next lines can find it while the dialog is still
        // open.
        WinPostMsg(client, WM_USER + 1, MPFROMLONG(7), nullptr);
        pmtest::Flush();
        deliveredMeanwhile = !ClientGot(WM_USER + 1).empty();
        pmtest::Click(d, DID_OK);
    });
    WinPostMsg(client, WM_USER, nullptr, nullptr);
    // WM_QUIT is posted before the loop starts, behind WM_USER. The first pass of the loop
    // dispatches WM_USER and stays inside the dialog; the outer loop must still end on WM_QUIT
    // afterwards.
    WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
    QMSG qmsg{};
    while (WinGetMsg(1, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(1, &qmsg);
    EXPECT_TRUE(deliveredMeanwhile);
}

} // namespace
