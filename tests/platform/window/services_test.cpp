// Alarms, message boxes, the string and message tables, and windows
// without a face (the help instance's kind).
#include "platform/window/pmtable.h" // PmCreateObjectWindow, the core's
#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// Calls the window layer's services and compares their results with what pmtest and the window
// procedures recorded. The message box test works inside a modal dialog, whose script runs while
// WinDlgBox waits. The table test runs one body over several load cases, and the last test sends,
// posts and destroys through a procedure that writes to a shared vector.
TEST_F(WindowTest, AlarmsAreCounted)
{
    int before = pmtest::AlarmCount();
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    EXPECT_EQ(pmtest::AlarmCount(), before + 2);
}

TEST_F(WindowTest, MessageBoxesAreLoggedAndAnswered)
{
    HWND owner = NULLHANDLE;
    ULONG first = 0, second = 0;
    pmtest::OnNextDialog([&](HWND d) {
        owner = d;
        // No answer is scripted for this box, so MBID_OK is pmtest's own reply. The null caption
        // is expected to be recorded as a default title.
        first =
            WinMessageBox(HWND_DESKTOP, d, "Failed to display help panel.", nullptr, 13, MB_OK | MB_ERROR);
        pmtest::OnNextMessageBox([](const pmtest::MessageBoxRecord &) { return MBID_NO; });
        // The literal is split because a hex escape takes in every hex digit after it: unsplit, b
        // and e would join \x81.
        second = WinMessageBox(HWND_DESKTOP, d,
                               "Delete \x81"
                               "ber?",
                               "Question", 14, MB_YESNO | MB_QUERY);
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_NOTICE, nullptr);
    EXPECT_EQ(first, MBID_OK);
    EXPECT_EQ(second, MBID_NO);
    auto boxes = pmtest::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, "Failed to display help panel.");
    EXPECT_EQ(boxes[0].caption, "Tallivar");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ERROR);
    EXPECT_EQ(boxes[1].text, "Delete \x81"
                             "ber?");
    EXPECT_EQ(boxes[1].caption, "Question");
    // The box took the activation away and gave it back.
    auto activations = Logged(WM_ACTIVATE);
    // These are the dialog opening, the first box taking over and that box closing; the second box
    // may add more. Logged puts mp1, the activation flag, in second.
    ASSERT_GE(activations.size(), 3u);
    EXPECT_EQ(activations[0].second, TRUE);
    EXPECT_EQ(activations[1].second, FALSE);
    EXPECT_EQ(activations[2].second, TRUE);
}

struct LoadCase {
    bool message;
    ULONG id;
    LONG buffer;
    std::string loaded;
};

class TableLoad : public WindowTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(TableLoad, LoadsAtMostOneLessThanTheBuffer)
{
    const LoadCase &c = GetParam();
    char buffer[64];
    // The filler makes a missing terminator show: with a buffer of 3 the call returns 2 and must
    // leave H, e and a zero byte, all three compared below.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    LONG n = c.message ? WinLoadMessage(1, NULLHANDLE, c.id, c.buffer, buffer)
                       : WinLoadString(1, NULLHANDLE, c.id, c.buffer, buffer);
    EXPECT_EQ(n, static_cast<LONG>(c.loaded.size()));
    EXPECT_EQ(std::string(buffer, c.loaded.size() + 1), c.loaded + std::string(1, '\0'));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableLoad,
    ::testing::Values(LoadCase{false, STR_GREETING, 20, "Hello"}, LoadCase{false, STR_GREETING, 3, "He"},
                      LoadCase{false, 999, 20, ""}, LoadCase{true, MSG_FAILED, 50, "Failed to load string."},
                      LoadCase{true, MSG_FAILED, 7, "Failed"}, LoadCase{true, STR_GREETING, 20, ""}));

std::vector<std::pair<ULONG, ULONG>> objectMessages;

MRESULT ObjectProc(HWND, ULONG msg, MPARAM mp1, MPARAM)
{
    objectMessages.emplace_back(msg, LONGFROMMP(mp1));
    return MRFROMLONG(msg == WM_USER ? 42 : 0);
}

TEST_F(WindowTest, FacelessWindowTakesSentAndPostedMessages)
{
    objectMessages.clear();
    HWND object = PmCreateObjectWindow(ObjectProc, 5);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(object, WM_USER, MPFROMLONG(1), nullptr)), 42u);
    EXPECT_TRUE(WinPostMsg(object, WM_USER + 1, MPFROMLONG(2), nullptr));
    // Posted messages wait in the queue, so this has to run before the destroy for the second
    // entry to be logged.
    pmtest::Flush();
    EXPECT_TRUE(WinDestroyWindow(object));
    EXPECT_FALSE(WinPostMsg(object, WM_USER, nullptr, nullptr));
    EXPECT_EQ(objectMessages,
              (std::vector<std::pair<ULONG, ULONG>>{{WM_USER, 1}, {WM_USER + 1, 2}, {WM_DESTROY, 0}}));
}

} // namespace
