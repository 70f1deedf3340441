// Inside the test driver's Win32 part: the seam between its files that speak
// the window contract (testdriver.cpp, looks.cpp: pm.h through wincore.h)
// and the ones that speak Windows (w*.cpp: windows.h through the window
// backend's wwin.h). As in the backend, no file includes both; a native
// window crosses as wn::Native, texts as UTF-16.
//
// Input is made the way Windows makes it for a user: key and character
// messages posted to the window with the focus, with the thread's key
// state saying which modifier is held, mouse messages posted to a control
// at a point inside it. The caller then pumps the backend's loop, so the
// backend's own key handling (dialog keys, entry field filters) sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/win32/utf16.h"
#include "platform/window/win32/wnative.h"

namespace wd
{

using wn::Native;

// ---- input (wdriver.cpp) ------------------------------------------------------------
enum class Vk { Return, Escape, Tab, Space, Up, Down, Left, Right, Home, End, Back, Delete, F1, F10, Letter };
struct Modifiers {
    bool shift = false, control = false, alt = false;
};
// Holds the modifiers in the thread's key state (until Release) and posts
// the key's press to `target`; `letter` is the key of Vk::Letter ('A'-'Z').
void Press(Native target, Vk key, Modifiers held, char letter = 0);
void Release(Native target, Vk key, Modifiers held, char letter = 0);
// Lets go of the modifiers once the release has been handled.
void ReleaseModifiers();
// Posts a typed character (WM_CHAR, or WM_SYSCHAR with Alt held).
void PostCharacter(Native target, wchar_t c, bool alt);
// Posts a left click (or, `twice`, a double click) at the centre of a
// window, or of row `row` of a list box, which is scrolled into view first.
void PostClick(Native target, bool twice);
bool PostClickOnRow(Native list, long row, bool twice);
// Puts text on the clipboard; false when it is not free.
bool SetClipboardText(const std::wstring &text);
// Places an entry field's caret at the end of its text.
void CaretToEnd(Native edit);

// UTF-8 and UTF-16, as every Win32 file of the platform converts them.
using wsys::FromUtf8;
using wsys::ToUtf8;

// ---- pull-downs (wmenus.cpp) ------------------------------------------------------------
// Windows runs an open pull-down in a loop of its own. The driver keeps
// that loop on a fiber of its own, so that the test goes on while the
// pull-down is open: `input` is posted, then `pump` (the loop's) runs on
// it until it is done or the pull-down's loop has handled all the input;
// then the test goes on. Resume posts more input into the open pull-down
// and lets its loop handle it. Both answer whether a pull-down's loop is
// still waiting on the fiber.
bool StartOnMenuFiber(std::function<void()> input, std::function<void()> pump);
bool ResumeMenuFiber(std::function<void()> input);
bool MenuFiberWaiting();
// Ends the pull-down open now (its loop ends when it next runs).
void EndMenus();
// The pull-down window open now (class #32768), null when none.
Native OpenPullDown();
// The width of a text in the menus' font.
double MenuTextWidth(const std::wstring &text);
// Item `id` of the open pull-down: whether it holds it, and the lowest row
// of ink in the item's box (-1: none) from the box's top, with the ink's
// ends on that row, in pixels of the pull-down.
bool InkOfPullDownItem(unsigned id, int &row, int &left, int &right);

// ---- windows of this program ------------------------------------------------------------
// Every window of this thread: the top-level ones, and all windows with
// their children (the hidden window that wakes the loop counts as one).
std::vector<Native> TopLevelWindows();
std::size_t AllWindows();
std::wstring ClassName(Native w);
std::vector<Native> Children(Native w);
void WindowRect(Native w, int &x, int &y, int &cx, int &cy);
// The thread's message boxes and pop-up menus are windows too.
bool PopupMenuOpen();

// ---- timers ---------------------------------------------------------------------------
// Runs `action` from the message loop after `ms` milliseconds, once.
void After(unsigned ms, std::function<void()> action);

// ---- what the pixels tell (wlooks.cpp) ---------------------------------------------------
struct FontLook {
    int pixels = 0; // the em height
    bool fixedPitch = false;
    std::wstring family;
};
FontLook FontOfWindow(Native w);
double TextWidth(Native w, const std::wstring &text);
// The client area's width, whether the vertical scroll bar shows, and how
// far the horizontal one scrolls (0: not at all).
void ScrollLook(Native w, int &clientWidth, bool &verticalBar, int &horizontalRange);

// What a screen reader finds (Microsoft Active Accessibility): name and
// description as UTF-16 of a window's client object; the role as its MSAA
// number (0 when nothing answers), the window object's when it says more
// than "window", else the client's.
std::wstring AccessibleName(Native w);
std::wstring AccessibleDescription(Native w);
long AccessibleRole(Native w);
// The name of the first status bar object within a window.
std::wstring StatusBarName(Native w);
enum class Role { Other, Window, Client, Dialog, Alert, StatusBar, Pane };
Role RoleOf(long msaaRole);
bool IsChild(Native w);

// A picture read by the Windows Imaging Component (format "BMP" or "ICO"):
// palette and pixels as 0xAARRGGBB; false when it cannot be read.
struct Image {
    int width = 0, height = 0, depth = 0;
    bool alpha = false;
    std::vector<std::uint32_t> palette, pixels;
};
bool DecodeImage(const unsigned char *bytes, std::size_t size, bool icon, Image &out);
// The window as it paints itself, scaled, saved as a PNG file.
bool GrabWindow(Native w, const std::wstring &pngPath, double scale);

} // namespace wd
