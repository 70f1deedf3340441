// Shared pieces of the window layer's tests (the contract suite that every
// backend passes, and each backend's own tests): a small resource catalogue
// of their own (dialogs, a menu, strings, a picture), a fixture that starts
// each test with a clean driver, a dialog procedure that records what it
// receives, a list dialog's helpers, and a frame whose client logs what it
// hears. They speak the window contract and the test driver only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pminternal.h"
#include "platform/window/pmres.h"

namespace wintest
{

// Dialog "Entry": a label, three entry fields (103 and 104 auto-tab), OK and
// Cancel (the default).
constexpr ULONG DLG_ENTRY = 100;
constexpr ULONG ID_LABEL = 101;
constexpr ULONG ID_NAME = 102;
constexpr ULONG ID_RATING = 103; // auto-tab, limit set by the test
constexpr ULONG ID_SLOPE = 104;  // auto-tab

// Dialog "List": a list box (tab stop, horizontal scroll bar, monospace
// font) and OK and Cancel (the default).
constexpr ULONG DLG_LIST = 200;
constexpr ULONG ID_LIST = 201;

// Frameless notice: one text, one default OK button.
constexpr ULONG DLG_NOTICE = 300;
constexpr ULONG ID_NOTICE_TEXT = 301;

// Two rows of three one-character auto-tab fields, then a date field
// without auto-tab, OK and Cancel (the default).
constexpr ULONG DLG_ROWS = 400;
constexpr ULONG ID_ROW_FIRST = 410; // 410..415: row one then row two
constexpr ULONG ID_DATE = 420;

// Dialog with one field, one list, and a group of three buttons for the
// arrow keys.
constexpr ULONG DLG_GROUP = 500;
constexpr ULONG ID_GROUP_A = 501;
constexpr ULONG ID_GROUP_B = 502;
constexpr ULONG ID_GROUP_C = 503;

constexpr ULONG MENU_MAIN = 50;
constexpr USHORT CMD_FILE = 51;
constexpr USHORT CMD_OPEN = 52;
constexpr USHORT CMD_EXIT = 53;
constexpr USHORT CMD_HELP = 60;

constexpr ULONG STR_GREETING = 10; // "Hello"
constexpr ULONG MSG_FAILED = 20;   // "Failed to load string."
constexpr ULONG BMP_HALVES = 9;    // 16 x 8, left half set bits, right half clear

const ResourceCatalogue &TestCatalogue();

struct Received {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    bool operator==(const Received &) const = default;
};

// Messages the recording procedures received, in order.
std::vector<Received> &Log();

// A dialog procedure that logs WM_INITDLG, WM_ACTIVATE, WM_COMMAND,
// WM_CONTROL, WM_CLOSE and WM_USER, ends the dialog with 77 on LN_ENTER and
// leaves everything else to WinDefDlgProc.
MRESULT RecordingDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// The logged messages of one kind, as (msg, mp1) pairs.
std::vector<std::pair<ULONG, ULONG>> Logged(ULONG msg);

class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
};

// ---- the List dialog ----------------------------------------------------------
// Runs `body` inside an open List dialog.
void WithList(const std::function<void(HWND)> &body);
// LM_INSERTITEM into the dialog's list box; what it answered.
LONG Insert(HWND d, SHORT where, const std::string &text);
// The list box's items, first to last.
std::vector<std::string> Items(HWND d);

// ---- a standard window whose client logs what it hears ---------------------------
struct ClientLog {
    std::vector<Received> messages;
    HWND parentAtCreate = NULLHANDLE;
    HWND sysMenuAtCreate = NULLHANDLE;
    bool refuseCreate = false;
};
extern ClientLog clientLog;

// The client procedure of class "LoggingClient": logs WM_CREATE (and refuses
// it when asked), WM_DESTROY, WM_COMMAND, WM_INITMENU, WM_CLOSE, WM_USER,
// WM_USER + 1 and WM_MINMAXFRAME.
MRESULT LoggingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The logged client messages of one kind, as (mp1, mp2) pairs.
std::vector<std::pair<ULONG, ULONG>> ClientGot(ULONG msg);

class FrameTest : public WindowTest
{
  protected:
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;

    void SetUp() override;
    void TearDown() override;
    void Create(ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_DLGBORDER |
                              FCF_TASKLIST);
};

} // namespace wintest
