// What a dialog procedure receives, in order, when a user works the dialog:
// opening, keys, button clicks, list notifications and a posted close.
#include <algorithm>
#include <functional>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

using Pairs = std::vector<std::pair<ULONG, ULONG>>;

TEST_F(WindowTest, InitDialogComesFirstThenActivation)
{
    // Spying starts before the dialog exists, so its handle is not known yet; the messages are
    // sorted out by window further down.
    pmtest::SpyOn(NULLHANDLE);
    HWND seen = NULLHANDLE;
    ULONG focusAtStart = 0;
    pmtest::OnNextDialog([&](HWND dialog) {
        // The script runs while WinDlgBox is still inside its loop, so the handle and the focus
        // leave it through captured variables. Without the click on Cancel at its end, WinDlgBox
        // would have nothing to return for.
        seen = dialog;
        focusAtStart = pmtest::FocusId(dialog);
        pmtest::Click(dialog, DID_CANCEL);
    });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(result, DID_CANCEL);
    std::vector<ULONG> toDialog;
    // Messages to other windows are left out, so front() below means the first message to the
    // dialog itself, not the first one spied.
    for (const pmtest::SpiedMessage &m : pmtest::SpiedMessages())
        if (m.hwnd == seen)
            toDialog.push_back(m.msg);
    ASSERT_FALSE(toDialog.empty());
    EXPECT_EQ(toDialog.front(), WM_INITDLG);
    // The spied list is searched because other messages may come between the two, whereas the
    // procedure's own log must hold them at places 0 and 1. Log().at() throws on a missing entry,
    // which fails the test instead of reading past the end.
    auto activate = std::find(toDialog.begin(), toDialog.end(), WM_ACTIVATE);
    ASSERT_NE(activate, toDialog.end());
    EXPECT_EQ(Log().at(0).msg, WM_INITDLG);
    EXPECT_EQ(Log().at(1), (Received{seen, WM_ACTIVATE, TRUE, seen}));
    // WM_INITDLG answered FALSE: the focus is on the first tab stop.
    EXPECT_EQ(focusAtStart, ID_NAME);
}

// One action by the user and what must come of it, used for both the entry dialog and the notice.
// The result is what WinDlgBox returns, and commands is compared as a whole: an empty list demands
// that no WM_COMMAND arrived, and a second command would fail the case too.
struct KeyCase {
    const char *what;
    std::function<void(HWND)> act;
    ULONG result;
    Pairs commands; // WM_COMMAND ids the procedure received
};

// googletest finds this by argument lookup, so it has to stay in the namespace of KeyCase. A
// failing case is then shown by its description instead of its raw bytes.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.what;
}

class EntryDialogActions : public WindowTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(EntryDialogActions, EndTheDialogWithTheRightCommand)
{
    const KeyCase &c = GetParam();
    // The script must be handed over first, since WinDlgBox comes back only after the dialog has
    // ended.
    pmtest::OnNextDialog(c.act);
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Logged(WM_COMMAND), c.commands);
}

const KeyCase keyCases[] = {
    {"Enter in an entry field presses the default Cancel",
     [](HWND d) {
         // Typing keeps the focus in the field, so the Enter that follows falls back on the
         // default button, which is Cancel in this dialog.
         pmtest::Type(d, ID_NAME, "Jo");
         pmtest::Key(d, pmtest::KeyName::Enter);
     },
     DID_CANCEL,
     {{WM_COMMAND, DID_CANCEL}}},
    {"Escape sends Cancel",
     [](HWND d) { pmtest::Key(d, pmtest::KeyName::Escape); },
     DID_CANCEL,
     {{WM_COMMAND, DID_CANCEL}}},
    {"clicking OK", [](HWND d) { pmtest::Click(d, DID_OK); }, DID_OK, {{WM_COMMAND, DID_OK}}},
    {"clicking Cancel", [](HWND d) { pmtest::Click(d, DID_CANCEL); }, DID_CANCEL, {{WM_COMMAND, DID_CANCEL}}},
    {"Enter on a focused OK presses OK",
     [](HWND d) {
         // The focus starts on ID_NAME and goes to ID_RATING, ID_SLOPE and then DID_OK, hence
         // three Tabs. Adding a tab stop to the template would change this count.
         for (int i = 0; i < 3; ++i)
             pmtest::Key(d, pmtest::KeyName::Tab);
         // Cancel is the default button here, so a result of DID_OK shows that a focused button
         // takes Enter ahead of the default one.
         pmtest::Key(d, pmtest::KeyName::Enter);
     },
     DID_OK,
     {{WM_COMMAND, DID_OK}}},
    {"Space on a focused OK presses OK",
     [](HWND d) {
         // Backwards from ID_NAME the focus wraps to DID_CANCEL, and the second Backtab brings it
         // to DID_OK.
         pmtest::Key(d, pmtest::KeyName::Backtab);
         pmtest::Key(d, pmtest::KeyName::Backtab);
         pmtest::Key(d, pmtest::KeyName::Space);
     },
     DID_OK,
     {{WM_COMMAND, DID_OK}}},
    {"a posted WM_CLOSE ends it as Cancel without a command",
     [](HWND d) { WinPostMsg(d, WM_CLOSE, nullptr, nullptr); },
     DID_CANCEL,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, EntryDialogActions, ::testing::ValuesIn(keyCases));

} // namespace

namespace
{

// Like KeyCase, with one more expectation: whether the list reported LN_ENTER. The cases that
// expect it also expect the result 77 and no WM_COMMAND, so the default button must have stayed
// out of it.
struct ListCase {
    const char *what;
    std::function<void(HWND)> act;
    ULONG result;
    Pairs commands;
    bool enterNotified;
};

void PrintTo(const ListCase &c, std::ostream *out)
{
    *out << c.what;
}

class ListDialogActions : public WindowTest, public ::testing::WithParamInterface<ListCase>
{
};

// Fills the list before the recording procedure sees WM_INITDLG, so the items are there before a
// script runs. Appending at LIT_END keeps the order: index 0 is Ann Lee, 1 is Bob Ray and 2 is Cy
// Doe. WM_INITDLG is passed on like the rest, which keeps the log complete.
MRESULT FilledListDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        for (const char *name : {"Ann Lee", "Bob Ray", "Cy Doe"})
            WinSendDlgItemMsg(dialog, ID_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                              MPFROMP(name));
    return RecordingDialog(dialog, msg, mp1, mp2);
}

TEST_P(ListDialogActions, TellTheProcedure)
{
    const ListCase &c = GetParam();
    pmtest::OnNextDialog(c.act);
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, FilledListDialog, NULLHANDLE, DLG_LIST, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Logged(WM_COMMAND), c.commands);
    bool entered = false;
    // The first parameter of WM_CONTROL holds the control's id in its low half and the
    // notification code in its high half, so one comparison checks both. This is a flag and not a
    // count: a repeated LN_ENTER would pass as well.
    for (const Received &r : Log())
        if (r.msg == WM_CONTROL && r.mp1 == MAKELONG(ID_LIST, LN_ENTER))
            entered = true;
    EXPECT_EQ(entered, c.enterNotified);
}

const ListCase listCases[] = {
    {"double click on an item", [](HWND d) { pmtest::DoubleClickItem(d, ID_LIST, 1); }, 77, {}, true},
    {"Enter in the list tells the list, not the default button",
     [](HWND d) {
         pmtest::SelectItem(d, ID_LIST, 2);
         pmtest::Key(d, pmtest::KeyName::Enter);
     },
     77,
     {},
     true},
    {"Enter in the list with nothing selected",
     [](HWND d) {
         pmtest::Key(d, pmtest::KeyName::Enter); // the list has the focus first
     },
     77,
     {},
     true},
    {"a single click only selects",
     [](HWND d) {
         pmtest::SelectItem(d, ID_LIST, 0);
         // A single click leaves the dialog open, so the case needs OK to end it; the result
         // DID_OK also shows that the selection did not end it earlier.
         pmtest::Click(d, DID_OK);
     },
     DID_OK,
     {{WM_COMMAND, DID_OK}},
     false},
};

INSTANTIATE_TEST_SUITE_P(List, ListDialogActions, ::testing::ValuesIn(listCases));

TEST_F(WindowTest, ListNotifiesSelectionAndFocus)
{
    pmtest::OnNextDialog([](HWND d) {
        // The list has had the focus since the dialog opened, so this click adds a selection but
        // no second LN_SETFOCUS.
        pmtest::SelectItem(d, ID_LIST, 1);
        // Moves from index 1 to index 2, the last of the three items, and accounts for the second
        // LN_SELECT.
        pmtest::Key(d, pmtest::KeyName::Down);
        EXPECT_EQ(pmtest::SelectedItem(d, ID_LIST), 2);
        pmtest::Key(d, pmtest::KeyName::Tab); // on to OK
        // Pressed only after Tab has left the list, so the LN_KILLFOCUS expected below is there
        // before the dialog starts to end.
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, FilledListDialog, NULLHANDLE, DLG_LIST, nullptr);
    std::vector<USHORT> codes;
    for (const Received &r : Log())
        if (r.msg == WM_CONTROL)
            codes.push_back(HIUSHORT(r.mp1));
    // Focus on opening, a selection by click, one by the arrow key, then
    // the focus leaves.
    EXPECT_EQ(codes, (std::vector<USHORT>{LN_SETFOCUS, LN_SELECT, LN_SELECT, LN_KILLFOCUS}));
}

// ---- modality and ended dialogs -------------------------------------------------

MRESULT PlainClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Returns a visible frame that the caller must destroy. The client handle is not handed out,
// because the client is destroyed along with its frame.
HWND MakeFrame()
{
    // The class has to be registered before the frame is created, since WinCreateStdWindow looks
    // the client's class up by name.
    WinRegisterClass(1, "PlainClient", PlainClient, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER;
    HWND client = NULLHANDLE;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PlainClient", "Owner", 0, NULLHANDLE, 7, &client);
    WinShowWindow(frame, TRUE);
    return frame;
}

// Who owns the dialog, and whether the frame should still be enabled while the dialog is open.
struct OwnerCase {
    const char *what;
    bool ownedByFrame;
    bool frameEnabledMeanwhile;
};

void PrintTo(const OwnerCase &c, std::ostream *out)
{
    *out << c.what;
}

class Modality : public WindowTest, public ::testing::WithParamInterface<OwnerCase>
{
};

TEST_P(Modality, DisablesTheOwnerFrameOnly)
{
    const OwnerCase &c = GetParam();
    HWND frame = MakeFrame();
    bool enabledMeanwhile = true;
    pmtest::OnNextDialog([&](HWND d) {
        // Has to be read inside the script: the owner is disabled only while the dialog runs, and
        // it must be enabled again once WinDlgBox has returned.
        enabledMeanwhile = pmtest::IsEnabled(frame);
        pmtest::Click(d, DID_OK);
    });
    // The parent is the desktop in both cases; only the second argument, the owner, differs, so
    // the owner alone decides whether the frame is disabled.
    WinDlgBox(HWND_DESKTOP, c.ownedByFrame ? frame : HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE,
              nullptr);
    EXPECT_EQ(enabledMeanwhile, c.frameEnabledMeanwhile);
    EXPECT_TRUE(pmtest::IsEnabled(frame));
    WinDestroyWindow(frame);
}

const OwnerCase ownerCases[] = {
    {"owned by the frame", true, false},
    {"owned by the desktop", false, true},
};

INSTANTIATE_TEST_SUITE_P(Owners, Modality, ::testing::ValuesIn(ownerCases));

// Each message carries its own number, 1 to 4, as its first parameter. Logged returns that number
// with the message, so a failure shows which of the four got through.
TEST_F(WindowTest, MessagesToAnEndedDialogAreDropped)
{
    HWND seen = NULLHANDLE;
    pmtest::OnNextDialog([&](HWND d) {
        seen = d;
        // Posted while open, but the dialog ends before any loop delivers it.
        EXPECT_TRUE(WinPostMsg(d, WM_USER, MPFROMLONG(1), nullptr));
        WinDismissDlg(d, DID_OK);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr),
              DID_OK);
    // Gives a message still in the queue its chance to arrive, so the empty log below means it was
    // dropped and not merely late.
    pmtest::Flush();
    // The old handle fails in three ways: a post is refused, a send answers null without reaching
    // the procedure, and the handle no longer counts as a window.
    EXPECT_FALSE(WinPostMsg(seen, WM_USER, MPFROMLONG(2), nullptr));
    EXPECT_EQ(WinSendMsg(seen, WM_USER, MPFROMLONG(3), nullptr), nullptr);
    EXPECT_FALSE(WinIsWindow(1, seen));
    EXPECT_TRUE(Logged(WM_USER).empty());

    // The next dialog may reuse the slot, never the handle.
    HWND next = NULLHANDLE;
    pmtest::OnNextDialog([&](HWND d) {
        next = d;
        // Sent to the old handle while the new dialog is open, and flushed before the click, so a
        // message wrongly passed to the new dialog would show up in the log.
        WinPostMsg(seen, WM_USER, MPFROMLONG(4), nullptr);
        pmtest::Flush();
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr);
    EXPECT_NE(next, seen);
    EXPECT_TRUE(Logged(WM_USER).empty());
}

TEST_F(WindowTest, PostedMessagesReachAnOpenDialogInOrder)
{
    pmtest::OnNextDialog([](HWND d) {
        for (ULONG i = 1; i <= 3; ++i)
            WinPostMsg(d, WM_USER, MPFROMLONG(i), nullptr);
        // The queue has to be emptied before the click, because messages still waiting when a
        // dialog ends are dropped.
        pmtest::Flush();
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr);
    EXPECT_EQ(Logged(WM_USER), (Pairs{{WM_USER, 1}, {WM_USER, 2}, {WM_USER, 3}}));
}

// No script is registered, so nothing works the dialog and only the timeout can end it.
TEST_F(WindowTest, AnAbandonedDialogEndsAsCancelAndIsReported)
{
    pmtest::SetDialogTimeoutForTests(50);
    std::vector<std::string> reported;
    pmtest::SetFailureHandler([&](const std::string &what) { reported.push_back(what); });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(result, DID_CANCEL);
    // Stops the test here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Entry"), std::string::npos);
    // The handler holds a reference to the local vector, so it must be taken off before the test
    // returns.
    pmtest::SetFailureHandler(nullptr);
    pmtest::ClearFailures();
}

TEST_F(WindowTest, DialogEndedInItsInitialisationIsNeverShown)
{
    bool scriptRan = false;
    pmtest::OnNextDialog([&](HWND) { scriptRan = true; });
    auto endAtOnce = [](HWND d, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_INITDLG) {
            // Dismissed while WinDlgBox is still setting the dialog up. The 5 must come back as
            // the result, although no button or key was involved.
            WinDismissDlg(d, 5);
            return MRFROMLONG(FALSE);
        }
        return RecordingDialog(d, msg, mp1, mp2);
    };
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, endAtOnce, NULLHANDLE, DLG_NOTICE, nullptr), 5u);
    EXPECT_FALSE(scriptRan);
    EXPECT_TRUE(Logged(WM_ACTIVATE).empty());
    // The script is still waiting for a dialog and refers to a local variable, so it must not be
    // left for the next one.
    pmtest::Reset(); // the unused script
}

// No script is needed because no dialog opens: a template id that is not found makes WinDlgBox
// return DID_ERROR at once.
TEST_F(WindowTest, UnknownTemplateFails)
{
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, 999, nullptr), DID_ERROR);
}

} // namespace

namespace
{

// Has the same parameter type as EntryDialogActions but is a class of its own, since googletest
// ties cases to tests by suite; otherwise the notice cases would run on the entry dialog too.
class NoticeActions : public WindowTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(NoticeActions, EndTheNoticeWithTheRightCommand)
{
    const KeyCase &c = GetParam();
    pmtest::OnNextDialog(c.act);
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Logged(WM_COMMAND), c.commands);
}

// A notice: no title bar, one default OK button that has the focus.
const KeyCase noticeCases[] = {
    {"Enter presses OK",
     [](HWND d) { pmtest::Key(d, pmtest::KeyName::Enter); },
     DID_OK,
     {{WM_COMMAND, DID_OK}}},
    {"Space presses OK",
     [](HWND d) { pmtest::Key(d, pmtest::KeyName::Space); },
     DID_OK,
     {{WM_COMMAND, DID_OK}}},
    {"Escape sends Cancel though there is no Cancel button",
     [](HWND d) { pmtest::Key(d, pmtest::KeyName::Escape); },
     DID_CANCEL,
     {{WM_COMMAND, DID_CANCEL}}},
    {"Tab keeps the focus on the one button",
     [](HWND d) {
         // With a single tab stop, going on from the last control wraps to the same button.
         pmtest::Key(d, pmtest::KeyName::Tab);
         EXPECT_EQ(pmtest::FocusId(d), DID_OK);
         pmtest::Click(d, DID_OK);
     },
     DID_OK,
     {{WM_COMMAND, DID_OK}}},
};

INSTANTIATE_TEST_SUITE_P(Notice, NoticeActions, ::testing::ValuesIn(noticeCases));

} // namespace
