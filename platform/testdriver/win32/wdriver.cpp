// The test driver's Win32 part, Windows side: input posted as Windows posts
// a user's (keys with the thread's key state, characters, clicks at a
// point), the clipboard, the program's windows, and timers.
#include "platform/window/win32/wwin.h"

#include <cstring>
#include <map>

#include "platform/testdriver/win32/wdriver.h"

namespace wd
{

using wn::N;
using wn::W;
namespace
{

UINT VirtualKey(Vk key, char letter)
{
    switch (key) {
    case Vk::Return:
        return VK_RETURN;
    case Vk::Escape:
        return VK_ESCAPE;
    case Vk::Tab:
        return VK_TAB;
    case Vk::Space:
        return VK_SPACE;
    case Vk::Up:
        return VK_UP;
    case Vk::Down:
        return VK_DOWN;
    case Vk::Left:
        return VK_LEFT;
    case Vk::Right:
        return VK_RIGHT;
    case Vk::Home:
        return VK_HOME;
    case Vk::End:
        return VK_END;
    case Vk::Back:
        return VK_BACK;
    case Vk::Delete:
        return VK_DELETE;
    case Vk::F1:
        return VK_F1;
    case Vk::F10:
        return VK_F10;
    case Vk::Letter:
        // Windows numbers the letter keys by their capital's code, so 'v' and 'V' both give 0x56.
        return static_cast<UINT>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    }
    return 0;
}

// These keys share their scan codes with the numeric pad, and the extended flag tells the two
// apart.
bool Extended(UINT vk)
{
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// The lParam of a key message: one stroke, its scan code, the extended
// key flag, Alt (context), and the previous and transition states of a
// release.
LPARAM KeyData(UINT vk, bool alt, bool up)
{
    // With scan code 0x48, Up is 0x01480001 when pressed: count 1, the scan code from bit 16, the
    // extended flag in bit 24.
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
    if (Extended(vk))
        data |= 1L << 24;
    if (alt)
        data |= 1L << 29;
    if (up)
        data |= (1L << 30) | (1L << 31);
    return data;
}

// Posted key messages do not change the thread's key state, so it is written here for handlers
// that ask it. Modifiers not in `held` are cleared, whatever `down` says, and the generic and
// left-hand entries are kept equal.
void Hold(const Modifiers &held, bool down)
{
    BYTE state[256];
    if (!GetKeyboardState(state))
        return;
    const BYTE v = down ? 0x80 : 0;
    state[VK_SHIFT] = state[VK_LSHIFT] = held.shift ? v : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = held.control ? v : 0;
    state[VK_MENU] = state[VK_LMENU] = held.alt ? v : 0;
    SetKeyboardState(state);
}

void PostMouse(HWND target, UINT msg, WPARAM buttons, POINT at)
{
    PostMessageW(target, msg, buttons, MAKELPARAM(at.x, at.y));
}

// Windows makes double clicks from real input only, so the second press is posted as
// WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
void PostClickAt(HWND target, POINT at, bool twice)
{
    PostMouse(target, WM_MOUSEMOVE, 0, at);
    PostMouse(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMouse(target, WM_LBUTTONUP, 0, at);
    if (twice) {
        PostMouse(target, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMouse(target, WM_LBUTTONUP, 0, at);
    }
}

// The actions still to run, by the timer id that SetTimer gave: After adds them and ActionDue
// takes them out.
std::map<UINT_PTR, std::function<void()>> &Actions()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

void CALLBACK ActionDue(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until killed. The entry also goes before the action runs, so an
    // action may call After itself, even if Windows hands out the same id again.
    KillTimer(nullptr, id);
    auto it = Actions().find(id);
    if (it == Actions().end())
        return;
    std::function<void()> action = std::move(it->second);
    Actions().erase(it);
    action();
}

BOOL CALLBACK CollectWindow(HWND w, LPARAM list)
{
    reinterpret_cast<std::vector<Native> *>(list)->push_back(N(w));
    return TRUE;
}

} // namespace

// The modifiers are set before the post and stay set on return, as the message is handled only
// when the loop next runs. F10 goes as a system key even without Alt, but then without the Alt
// flag.
void Press(Native target, Vk key, Modifiers held, char letter)
{
    const UINT vk = VirtualKey(key, letter);
    Hold(held, true);
    const bool system = held.alt || vk == VK_F10;
    PostMessageW(W(target), system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyData(vk, held.alt, false));
}

// Leaves the key state alone, so that the release is still handled with the modifiers down;
// ReleaseModifiers comes after that.
void Release(Native target, Vk key, Modifiers held, char letter)
{
    const UINT vk = VirtualKey(key, letter);
    const bool system = held.alt || vk == VK_F10;
    PostMessageW(W(target), system ? WM_SYSKEYUP : WM_KEYUP, vk, KeyData(vk, held.alt, true));
}

void ReleaseModifiers()
{
    Hold(Modifiers{}, false);
}

// No key press goes with it, so code that watches WM_KEYDOWN sees nothing.
void PostCharacter(Native target, wchar_t c, bool alt)
{
    PostMessageW(W(target), alt ? WM_SYSCHAR : WM_CHAR, c, alt ? (1 | (1L << 29)) : 1);
}

void PostClick(Native target, bool twice)
{
    RECT r{};
    GetClientRect(W(target), &r);
    // A client area of 80 by 20 is clicked at (40, 10).
    PostClickAt(W(target), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, twice);
}

// False, with nothing posted, when the list has no such row.
bool PostClickOnRow(Native list, long row, bool twice)
{
    HWND h = W(list);
    RECT client{}, item{};
    GetClientRect(h, &client);
    if (SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return false;
    // A row only partly in view is scrolled too. Its box is then asked for again, as it has moved,
    // and near the list's end it need not be the top row.
    if (item.top < client.top || item.bottom > client.bottom) {
        SendMessageW(h, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        SendMessageW(h, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    PostClickAt(h, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, twice);
    return true;
}

bool SetClipboardText(const std::wstring &text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The terminating null is copied too: "ab" takes 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (memory) {
        if (void *p = GlobalLock(memory)) {
            std::memcpy(p, text.c_str(), bytes);
            GlobalUnlock(memory);
            done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds, the memory belongs to the system and must not be freed
        // here.
        if (!done)
            GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

void CaretToEnd(Native edit)
{
    const LRESULT n = SendMessageW(W(edit), WM_GETTEXTLENGTH, 0, 0);
    // Equal start and end make an empty selection, which is the caret: 3 and 3 for "abc".
    SendMessageW(W(edit), EM_SETSEL, static_cast<WPARAM>(n), n);
}

// Asks for the calling thread's windows, so it must run on the thread that made them.
std::vector<Native> TopLevelWindows()
{
    std::vector<Native> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Goes down through all levels, not just the direct children; AllWindows relies on this to count
// each window once.
std::vector<Native> Children(Native w)
{
    std::vector<Native> windows;
    EnumChildWindows(W(w), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::size_t AllWindows()
{
    std::size_t n = 0;
    for (Native top : TopLevelWindows())
        n += 1 + Children(top).size();
    return n;
}

std::wstring ClassName(Native w)
{
    wchar_t name[64] = {};
    GetClassNameW(W(w), name, 64);
    return name;
}

void WindowRect(Native w, int &x, int &y, int &cx, int &cy)
{
    RECT r{};
    GetWindowRect(W(w), &r);
    x = r.left;
    y = r.top;
    cx = r.right - r.left;
    cy = r.bottom - r.top;
}

bool PopupMenuOpen()
{
    for (Native w : TopLevelWindows())
        if (ClassName(w) == L"#32768" && IsWindowVisible(W(w)))
            return true;
    return false;
}

bool IsChild(Native w)
{
    return (GetWindowLongPtrW(W(w), GWL_STYLE) & WS_CHILD) != 0;
}

void After(unsigned ms, std::function<void()> action)
{
    // Without a window, SetTimer picks the id itself. The callback comes through this thread's
    // message loop, so the action is stored before it can be due.
    if (UINT_PTR id = SetTimer(nullptr, 0, ms, ActionDue))
        Actions()[id] = std::move(action);
}

} // namespace wd
