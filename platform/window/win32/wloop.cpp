// The Windows side of the core: the hidden window that wakes the loop, the
// native message pump (with the dialog keys offered to the contract's side
// first), timers, and the plain calls on a native window.
#include "platform/window/win32/wwin.h"

#include <map>

namespace wn
{
namespace
{

// Takes messages from the thread's queue and offers keys and characters to OnKey and OnCharacter
// before Windows handles them. PumpNative is the centre: it passes messages to Handle, whose
// dispatch leads on to WakerProc and TimerDone. A wake-up is a message posted to the hidden window
// from CreateWaker, and it comes back as Event::Wake. Timers use the same queue, so one is marked
// expired only while messages are being dispatched. The rest are plain calls on a window handle
// given by the caller.
const wchar_t wakerClass[] = L"TallivarWaker";
constexpr UINT wakeMessage = WM_APP + 1;

LRESULT CALLBACK WakerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == wakeMessage) {
        OnEvent(N(hwnd), Event::Wake);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

Key KeyOf(const MSG &m)
{
    // GetKeyState gives the modifiers as they stood when this message was queued, not as they are
    // now.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = (m.message == WM_SYSKEYDOWN) || GetKeyState(VK_MENU) < 0;
    // Alt is judged before the other modifiers: Alt+Space alone gets through, and other Alt keys
    // stay with Windows. Shift changes only Tab and F1, so Shift+Enter is still Enter.
    if (alt)
        return (m.wParam == VK_SPACE && !control && !shift) ? Key::AltSpace : Key::Other;
    if (control)
        return Key::Other;
    switch (m.wParam) {
    case VK_RETURN:
        return Key::Enter;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_TAB:
        return shift ? Key::Backtab : Key::Tab;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_HOME:
        return Key::Home;
    case VK_END:
        return Key::End;
    case VK_F1:
        return shift ? Key::Other : Key::F1;
    default:
        return Key::Other;
    }
}

bool IsEdit(HWND hwnd)
{
    wchar_t name[16];
    return GetClassNameW(hwnd, name, 16) > 0 && lstrcmpiW(name, L"Edit") == 0;
}

// Handles one message taken from the queue.
void Handle(MSG &m)
{
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        Key key = KeyOf(m);
        // Bit 30 is set when the key was already down, so it marks a repeat. A key taken here
        // never reaches TranslateMessage, so no WM_CHAR follows it.
        if (key != Key::Other && OnKey(N(m.hwnd), key, (m.lParam & (1L << 30)) != 0))
            return;
    }
    // Only characters from 0x20 up are offered; Backspace and other control characters go to the
    // entry field unasked. A refused character is dropped.
    if (m.message == WM_CHAR && IsEdit(m.hwnd) && m.wParam >= 0x20 &&
        !OnCharacter(N(m.hwnd), static_cast<wchar_t>(m.wParam)))
        return;
    // The rest of the dialog keys (mnemonics) are the dialog manager's.
    HWND top = GetAncestor(m.hwnd, GA_ROOT);
    wchar_t name[8];
    // "#32770" is the class Windows gives its own dialogs. Only Alt key messages are passed to
    // IsDialogMessageW, so it does not act on plain Tab, Enter or Escape as well.
    if (top && GetClassNameW(top, name, 8) > 0 && lstrcmpW(name, L"#32770") == 0 &&
        (m.message == WM_SYSKEYDOWN || m.message == WM_SYSCHAR) && IsDialogMessageW(top, &m))
        return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

std::map<UINT_PTR, bool> timers;

void CALLBACK TimerDone(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until killed; killing it here makes it fire once.
    KillTimer(nullptr, id);
    timers[id] = true;
}

} // namespace

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

Native CreateWaker()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = WakerProc;
    wc.hInstance = Instance();
    wc.lpszClassName = wakerClass;
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window: it is never shown and gets no broadcasts.
    return N(CreateWindowExW(0, wakerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr));
}

void Wake(Native waker)
{
    // Posted, not sent, so the caller returns at once and the wake-up is handled when a loop next
    // pumps.
    PostMessageW(W(waker), wakeMessage, 0, 0);
}

bool PumpNative(bool wait)
{
    MSG m;
    if (wait) {
        BOOL got = GetMessageW(&m, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT is consumed by reading it, so it is posted again with its exit code;
            // otherwise only the innermost of several nested loops would end.
            PostQuitMessage(static_cast<int>(m.wParam)); // for the loops outside
            return false;
        }
        if (got > 0)
            Handle(m);
    }
    // After the first message the queue is emptied without waiting. A failed GetMessageW (-1) also
    // comes here, with nothing handled.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        Handle(m);
    }
    return true;
}

unsigned StartTimer(unsigned ms)
{
    // With no window, Windows chooses the id. On failure it is 0: no entry is made,
    // TimerExpired(0) is false and StopTimer(0) does nothing.
    UINT_PTR id = SetTimer(nullptr, 0, ms, TimerDone);
    if (id)
        timers[id] = false;
    return static_cast<unsigned>(id);
}

bool TimerExpired(unsigned id)
{
    auto it = timers.find(id);
    // An unknown or stopped id counts as not expired.
    return it != timers.end() && it->second;
}

void StopTimer(unsigned id)
{
    if (id == 0)
        return;
    KillTimer(nullptr, id);
    timers.erase(id);
}

void PostKey(Native target, Key key)
{
    WPARAM vk = 0;
    switch (key) {
    case Key::Enter:
        vk = VK_RETURN;
        break;
    case Key::Escape:
        vk = VK_ESCAPE;
        break;
    case Key::Tab:
    case Key::Backtab:
        vk = VK_TAB;
        break;
    case Key::Up:
        vk = VK_UP;
        break;
    case Key::Down:
        vk = VK_DOWN;
        break;
    case Key::Left:
        vk = VK_LEFT;
        break;
    case Key::Right:
        vk = VK_RIGHT;
        break;
    case Key::Home:
        vk = VK_HOME;
        break;
    case Key::End:
        vk = VK_END;
        break;
    case Key::F1:
        vk = VK_F1;
        break;
    case Key::AltSpace:
        // Bit 29 says Alt is held, which a system key message needs; the low 1 is the repeat
        // count. The release adds bits 30 and 31.
        PostMessageW(W(target), WM_SYSKEYDOWN, VK_SPACE, 0x20000001);
        PostMessageW(W(target), WM_SYSKEYUP, VK_SPACE, 0xE0000001);
        return;
    case Key::Other:
        return;
    }
    // Bit 30 is clear here, so Handle reports a first press, not a repeat.
    PostMessageW(W(target), WM_KEYDOWN, vk, 1);
    PostMessageW(W(target), WM_KEYUP, vk, 0xC0000001);
}

void PostCharacter(Native target, wchar_t c)
{
    PostMessageW(W(target), WM_CHAR, static_cast<WPARAM>(c), 1);
}

void PostSystemCommand(Native top, unsigned id)
{
    PostMessageW(W(top), WM_SYSCOMMAND, id, 0);
}

void PostClose(Native top)
{
    PostMessageW(W(top), WM_CLOSE, 0, 0);
}

// ---- native windows ----------------------------------------------------------------

void Destroy(Native w)
{
    DestroyWindow(W(w));
}

void SetText(Native w, const std::wstring &text)
{
    SetWindowTextW(W(w), text.c_str());
}

std::wstring GetText(Native w)
{
    int n = GetWindowTextLengthW(W(w));
    // One place more for the closing NUL. The reported length may be larger than the real one, so
    // the text is cut to the count GetWindowTextW returns.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    n = GetWindowTextW(W(w), text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

void SetAccessibleName(Native w, const std::wstring &name)
{
    SetWindowTextW(W(w), name.c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, W(w), OBJID_CLIENT, CHILDID_SELF);
}

void Show(Native w, bool show)
{
    ShowWindow(W(w), show ? SW_SHOW : SW_HIDE);
}

void Enable(Native w, bool enable)
{
    EnableWindow(W(w), enable ? TRUE : FALSE);
}

bool IsEnabled(Native w)
{
    return IsWindowEnabled(W(w)) != FALSE;
}

bool IsVisible(Native w)
{
    return IsWindowVisible(W(w)) != FALSE;
}

void Focus(Native w)
{
    SetFocus(W(w));
}

Native Focused()
{
    return N(GetFocus());
}

Native Active()
{
    return N(GetActiveWindow());
}

void Activate(Native top)
{
    // Windows may refuse the foreground to a program that does not have it; SetActiveWindow still
    // makes the window active within its own thread.
    SetForegroundWindow(W(top));
    SetActiveWindow(W(top));
}

// GetParent would return the owner of an owned pop-up, and HandleOfNative would then climb from a
// dialog into the window behind it.
Native ParentOf(Native w)
{
    // Child windows only: a top-level window's owner is not its parent.
    if (!(GetWindowLongPtrW(W(w), GWL_STYLE) & WS_CHILD))
        return nullptr;
    return N(GetParent(W(w)));
}

void Invalidate(Native w, const int *rect)
{
    if (!rect) {
        InvalidateRect(W(w), nullptr, TRUE);
        return;
    }
    // The four numbers are left, top, right and bottom in client pixels, not a width and height.
    RECT r{rect[0], rect[1], rect[2], rect[3]};
    InvalidateRect(W(w), &r, TRUE);
}

void ClientSize(Native w, int &cx, int &cy)
{
    RECT r{};
    GetClientRect(W(w), &r);
    cx = r.right - r.left;
    cy = r.bottom - r.top;
}

void OuterRect(Native w, int &x, int &y, int &cx, int &cy)
{
    RECT r{};
    GetWindowRect(W(w), &r);
    x = r.left;
    y = r.top;
    cx = r.right - r.left;
    cy = r.bottom - r.top;
}

void Place(Native w, int x, int y, int cx, int cy, bool move, bool size)
{
    // The stacking order and the activation stay as they are. Without `move` the x and y are
    // ignored, without `size` the cx and cy.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!move)
        flags |= SWP_NOMOVE;
    if (!size)
        flags |= SWP_NOSIZE;
    SetWindowPos(W(w), nullptr, x, y, cx, cy, flags);
}

void Minimise(Native w, bool minimise)
{
    // SW_RESTORE also brings a maximised window back to its normal size.
    ShowWindow(W(w), minimise ? SW_MINIMIZE : SW_RESTORE);
}

bool IsMinimised(Native w)
{
    return IsIconic(W(w)) != FALSE;
}

void ScreenPixels(int &cx, int &cy)
{
    cx = GetSystemMetrics(SM_CXSCREEN);
    cy = GetSystemMetrics(SM_CYSCREEN);
}

int ScreenDpi()
{
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(nullptr, dc);
    // 96 stands in when the screen gives no usable figure, which makes the scale 1.
    return dpi > 0 ? dpi : 96;
}

} // namespace wn
