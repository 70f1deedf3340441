// What a dialog procedure receives, in order, when a user works the dialog:
// opening, keys, button clicks, list notifications and a posted close.
#include <algorithm>
#include <functional>

#include "tests/platform_window/windowtest.h"

using namespace wintest;

namespace {

using Pairs = std::vector<std::pair<ULONG, ULONG>>;

TEST_F(WindowTest, InitDialogComesFirstThenActivation)
{
    // The dialog has no handle yet, so the spying starts with a null one and the loop below picks
    // out the dialog's messages by handle.
    pmtest::SpyOn(NULLHANDLE);
    HWND seen = NULLHANDLE;
    ULONG focusAtStart = 0;
    // This must be set before WinDlgBox, which returns only once the dialog has ended. The focus
    // is read inside the callback, while the dialog is still open, and the click then ends it.
    pmtest::OnNextDialog([&](HWND dialog) {
        seen = dialog;
        focusAtStart = pmtest::FocusId(dialog);
        pmtest::Click(dialog, DID_CANCEL);
    });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(result, DID_CANCEL);
    std::vector<ULONG> toDialog;
    for (const pmtest::SpiedMessage &m : pmtest::SpiedMessages())
        if (m.hwnd == seen)
            toDialog.push_back(m.msg);
    ASSERT_FALSE(toDialog.empty());
    // The spied list also holds kinds that RecordingDialog does not log, so this shows that
    // nothing at all reached the dialog earlier.
    EXPECT_EQ(toDialog.front(), WM_INITDLG);
    auto activate = std::find(toDialog.begin(), toDialog.end(), WM_ACTIVATE);
    ASSERT_NE(activate, toDialog.end());
    EXPECT_EQ(Log().at(0).msg, WM_INITDLG);
    EXPECT_EQ(Log().at(1), (Received{seen, WM_ACTIVATE, TRUE, seen}));
    // WM_INITDLG answered FALSE: the focus is on the first tab stop.
    EXPECT_EQ(focusAtStart, ID_NAME);
}

struct KeyCase {
    const char *what;
    std::function<void(HWND)> act;
    ULONG result;
    Pairs commands; // WM_COMMAND ids the procedure received
};

// GoogleTest finds this by argument lookup, so it has to stay in KeyCase's namespace; without it a
// failure would print the struct's raw bytes.
void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.what; }

class EntryDialogActions : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EntryDialogActions, EndTheDialogWithTheRightCommand)
{
    const KeyCase &c = GetParam();
    pmtest::OnNextDialog(c.act);
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(result, c.result);
    // The whole list is compared, so a command sent twice fails as surely as a missing one.
    EXPECT_EQ(Logged(WM_COMMAND), c.commands);
}

const KeyCase keyCases[] = {
    {"Enter in an entry field presses the default Cancel",
     [](HWND d) {
         pmtest::Type(d, ID_NAME, "Jo");
         pmtest::Key(d, pmtest::KeyName::Enter);
     },
     DID_CANCEL, {{WM_COMMAND, DID_CANCEL}}},
    {"Escape sends Cancel", [](HWND d) { pmtest::Key(d, pmtest::KeyName::Escape); }, DID_CANCEL,
     {{WM_COMMAND, DID_CANCEL}}},
    {"clicking OK", [](HWND d) { pmtest::Click(d, DID_OK); }, DID_OK, {{WM_COMMAND, DID_OK}}},
    {"clicking Cancel", [](HWND d) { pmtest::Click(d, DID_CANCEL); }, DID_CANCEL, {{WM_COMMAND, DID_CANCEL}}},
    {"Enter on a focused OK presses OK",
     [](HWND d) {
         // Three tabs lead from the name field over the rating and slope fields to OK. With the
         // focus there, Enter presses OK and not the default Cancel.
         for (int i = 0; i < 3; ++i)
             pmtest::Key(d, pmtest::KeyName::Tab);
         pmtest::Key(d, pmtest::KeyName::Enter);
     },
     DID_OK, {{WM_COMMAND, DID_OK}}},
    {"Space on a focused OK presses OK",
     [](HWND d) {
         // Going backwards wraps round from the first field to Cancel, then to OK.
         pmtest::Key(d, pmtest::KeyName::Backtab);
         pmtest::Key(d, pmtest::KeyName::Backtab);
         pmtest::Key(d, pmtest::KeyName::Space);
     },
     DID_OK, {{WM_COMMAND, DID_OK}}},
    {"a posted WM_CLOSE ends it as Cancel without a command",
     [](HWND d) { WinPostMsg(d, WM_CLOSE, nullptr, nullptr); }, DID_CANCEL, {}},
};

// The tests are numbered by position, 0 to 6, so a case added in the middle renames those after
// it.
INSTANTIATE_TEST_SUITE_P(Keys, EntryDialogActions, ::testing::ValuesIn(keyCases));

} // namespace
