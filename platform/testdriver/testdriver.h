// The GUI test driver: runs real dialogs without a display (the backend's
// headless mode; for Qt its offscreen platform) and works them as a user
// would, with key presses and mouse clicks. This interface speaks the
// window contract (pm.h) only; each backend has its own part behind it
// (qt/ for the Qt one).
//
// A test queues a script for each dialog it expects, then starts the code
// that opens them. WinDlgBox runs the next script once its dialog is shown
// and active (WM_INITDLG and the first WM_ACTIVATE are done), inside the
// dialog's own loop; when the script returns the loop goes on until the
// dialog is dismissed. A dialog that nobody ends is ended with DID_CANCEL
// after a timeout and recorded as a failure, so a test never hangs.
//
// Message boxes are logged and answered at once (OK, or Yes) unless a
// queued answer says otherwise: once the driver is started, no box waits
// for a user. Texts are code page 437 bytes unless a name says UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/pm.h"

namespace pmtest
{

// The window system for a test program or tool while it lives (headless
// unless the environment names a display), with the driver started: from
// then on message boxes are answered as above. Make one first thing in
// main, before any window.
class Session
{
  public:
    Session(int &argc, char **argv);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

  private:
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
};

// ---- dialogs ------------------------------------------------------------------
void OnNextDialog(std::function<void(HWND dialog)> script);
// Scripts still waiting for their dialog.
std::size_t PendingScripts();
// How long a dialog may stay open after its script (default 20000 ms;
// 0: for ever).
void SetDialogTimeoutForTests(int milliseconds);

// Failures the driver found (abandoned dialogs, missing controls), also
// passed to the failure handler when one is set (a test framework's
// "add failure").
std::vector<std::string> Failures();
void ClearFailures();
void SetFailureHandler(std::function<void(const std::string &)> handler);

// ---- a user's actions -------------------------------------------------------------
enum class KeyName {
    Enter,
    Escape,
    Tab,
    Backtab,
    Space,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Backspace,
    Delete,
    AltSpace,
    F1,
    F10
};

// Focuses control `id` (cursor at the end of an entry field), then types
// the characters one key at a time into whatever has the focus, so text
// limits and auto-tab act as for a user.
void Type(HWND dialog, ULONG id, const std::string &cp437);
// Types into whatever has the focus now.
void TypeKeys(HWND dialog, const std::string &cp437);
// Presses and releases one key in whatever has the focus.
void Key(HWND dialog, KeyName key);
// Presses and releases one key in the window itself, wherever the focus is.
void KeyToWindow(HWND window, KeyName key);
// A left click in the middle of control `id`.
void Click(HWND dialog, ULONG id);
// A click or double click on item `index` of list box `listId` (scrolled
// into view first).
void SelectItem(HWND dialog, ULONG listId, int index);
void DoubleClickItem(HWND dialog, ULONG listId, int index);
// Puts UTF-8 text on the clipboard and pastes it into control `id` (Ctrl+V).
void Paste(HWND dialog, ULONG id, const std::string &utf8);
// Opens the pull-down holding menu item `id` of a frame's action bar or of
// a frame's or dialog's system menu, and clicks the item. The command it
// gives is posted: Flush() or a running loop delivers it.
void ChooseMenuItem(HWND window, USHORT id);
// Alt and a letter in a frame or dialog, as its action bar's mnemonics and
// other shortcuts hear it.
void AltKey(HWND window, char letter);
// Types into the pull-down that is open now (its mnemonics); false when
// none is open.
bool TypeInMenu(const std::string &cp437);
// Delivers posted messages and handles the backend's native events until
// none is left.
void Flush();

// ---- what the user sees ---------------------------------------------------------------
std::string Text(HWND dialog, ULONG id);
int ItemCount(HWND dialog, ULONG listId);
std::string ItemText(HWND dialog, ULONG listId, int index);
int SelectedItem(HWND dialog, ULONG listId); // -1 when none
// The id of the control with the focus in the dialog, 0 when none.
ULONG FocusId(HWND dialog);
bool IsEnabled(HWND window);
bool IsVisible(HWND window);
std::string WindowTitle(HWND window);
HWND ActiveWindow();
// What a screen reader finds for a window or control: its accessible name
// and description (UTF-8).
std::string AccessibleName(HWND window);
std::string AccessibleDescription(HWND window);
// Its role as a screen reader names it: "frame", "dialog", "alert", "filler" ...
std::string AccessibleRole(HWND window);
// The name of the status bar object within a window ("" when it has none).
std::string StatusBarText(HWND window);

// ---- what only the pixels tell -------------------------------------------------------
// What only a window's pixels tell: its width on the screen, and for a list
// box its font, the room for its lines and its scroll bars (all zero for a
// window that has ended).
struct ListLook {
    int fontPixels = 0;
    bool fixedPitch = false;
    std::string fontFamily;
    int textWidth = 0; // the width the lines have for their text, in pixels
    bool verticalScrollBar = false;
    int horizontalScrollRange = 0;
};
ListLook LookOfList(HWND list);
int WindowWidth(HWND window);
// The width of `utf8` in pixels in the control's font.
double TextWidth(HWND control, const std::string &utf8);
// The pull-down open now: whether there is one, the width of `utf8` in its
// font, and for its item `id` (of the menus of `window`) the lowest row of
// ink in the item's box (row -1: none), counted from the box's top, and
// the ink's ends on that row in pixels of the pull-down.
bool MenuOpen();
double MenuTextWidth(const std::string &utf8);
struct Ink {
    bool found = false; // the item is in the open pull-down
    int row = -1;
    int left = 0, right = 0;
};
Ink LowestInkOfMenuItem(HWND window, USHORT id);
// The toolkit's own objects alive now (widgets and native windows), to
// check that every window that ends leaves none behind.
struct ToolkitObjects {
    std::size_t widgets = 0;
    std::size_t nativeWindows = 0;
};
ToolkitObjects LiveToolkitObjects();
// A picture of the program's resources as the backend's toolkit reads it
// (format "BMP" or "ICO"): its size, bits per pel, palette and pixels as
// 0xAARRGGBB, row by row from the top; `read` false when it cannot be read.
struct Picture {
    bool read = false;
    int width = 0, height = 0, depth = 0;
    bool alpha = false;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> pixels;
    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Picture ReadPicture(const unsigned char *bytes, std::size_t size, const char *format);

// ---- the help window ----------------------------------------------------------------------
// The help window, which the help manager keeps for itself (no program
// window): whether it was made and is shown, its title, the panel's text
// (UTF-8), its size, and its Back button.
struct HelpView {
    bool exists = false, visible = false;
    std::string title, text;
    int width = 0, height = 0;
    bool hasBack = false, backEnabled = false;
};
HelpView HelpWindow();
// A key pressed in the help window's text (which takes the focus first).
void KeyInHelp(KeyName key);
// A click on the help window's Back button.
void ClickHelpBack();
// Windows that ended are deleted once the event loop runs again; a test
// without a loop running lets that happen here.
void DeleteEndedWindows();

// ---- the event loop and the window table ----------------------------------------------
// Runs `action` from the event loop after `milliseconds`.
void After(int milliseconds, std::function<void()> action);
// SPTR_WAIT or SPTR_ARROW.
LONG Pointer();
// Live window records: every window that ends gives its record back.
std::size_t LiveWindows();

// ---- message boxes and alarms -------------------------------------------------------------
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    ULONG style;
};
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();
// Answers the next message box (after it is logged) with the result of `answer`.
void OnNextMessageBox(std::function<ULONG(const MessageBoxRecord &)> answer);
int AlarmCount();
// How often the program asked for a window to be repainted
// (WinInvalidateRegion, WinInvalidateRect).
int InvalidationCount();

// ---- screen and pictures -------------------------------------------------------------------
// Overrides SV_CXSCREEN and SV_CYSCREEN (0, 0: the real screen).
void SetScreenSize(LONG cx, LONG cy);
// Renders the window into a PNG file at the given scale; false on failure.
bool Grab(HWND window, const std::string &pngPath, double scale = 1.0);

// ---- messages -------------------------------------------------------------------------------
struct SpiedMessage {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
};
// Sees every message delivered to a window procedure (sent or posted).
void SetMessageHook(std::function<void(HWND, ULONG, MPARAM, MPARAM)> hook);
// Records the messages of one window (NULLHANDLE: of every window).
void SpyOn(HWND window);
std::vector<SpiedMessage> SpiedMessages();
void StopSpy();

// Forgets scripts, answers, logs, counters, the spy and the screen size.
void Reset();

} // namespace pmtest
