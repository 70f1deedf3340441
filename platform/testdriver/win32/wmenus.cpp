// The test driver's Win32 part, Windows side: pull-downs. Windows runs an
// open pull-down (from Alt and a letter, F10, Alt+Space) in a modal loop of
// its own, inside the key's handling; a test on one thread could not go on
// until it closed. So the key's handling runs on a fiber: a message filter
// hook sees each message the pull-down's loop takes, and when it takes the
// marker the driver posted after its input, everything before it has been
// handled and the hook switches back to the test. Input for the open
// pull-down is posted the same way and the fiber resumed; when the loop
// ends the fiber's work finishes and the test goes on for good.
#include "platform/window/win32/wwin.h"

#include <cstdlib>

#include "platform/testdriver/win32/wdriver.h"

namespace wd
{

using wn::N;
using wn::W;
namespace
{

constexpr UINT marker = WM_APP + 0x3A5;
// A pull-down's loop posts itself messages while it handles input (the
// item a mnemonic opens is opened by a posted Enter): the marker goes to
// the back of the queue this many times before the test goes on.
constexpr WPARAM markerRounds = 4;

struct Fibers {
    HWND markerWindow = nullptr;
    void *test = nullptr;
    void *menu = nullptr;
    bool waiting = false; // the menu fiber is suspended inside a pull-down's loop
    bool done = true;
    std::function<void()> work;
    HHOOK hook = nullptr;
};

Fibers &F()
{
    static Fibers f;
    return f;
}

void PostMarker(WPARAM round = 0)
{
    PostMessageW(F().markerWindow, marker, round, 0);
}

// Outside a pull-down's loop the marker comes here; it goes round the queue
// too, since the input may yet open a pull-down (TranslateMessage posts
// the WM_SYSCHAR that does so behind it).
LRESULT CALLBACK MarkerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == marker) {
        if (wp + 1 < markerRounds)
            PostMarker(wp + 1);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Filter(int code, WPARAM wp, LPARAM lp)
{
    auto *m = reinterpret_cast<MSG *>(lp);
    Fibers &f = F();
    if (code == MSGF_MENU && m && m->message == marker && GetCurrentFiber() == f.menu) {
        if (m->wParam + 1 < markerRounds) {
            PostMarker(m->wParam + 1);
            return TRUE;
        }
        f.waiting = true;
        SwitchToFiber(f.test);
        f.waiting = false;
        return TRUE; // the marker is used up
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

void WINAPI MenuFiber(void *)
{
    for (;;) {
        Fibers &f = F();
        if (f.work)
            f.work();
        f.work = nullptr;
        f.done = true;
        SwitchToFiber(f.test);
    }
}

bool Enter()
{
    Fibers &f = F();
    if (!f.test) {
        f.test = IsThreadAFiber() ? GetCurrentFiber() : ConvertThreadToFiber(nullptr);
        if (!f.test)
            return false;
    }
    if (!f.menu)
        f.menu = CreateFiber(8u << 20, MenuFiber, nullptr);
    if (!f.markerWindow) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MarkerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TallivarDriverMarker";
        RegisterClassW(&wc);
        f.markerWindow = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         wc.hInstance, nullptr);
    }
    if (!f.hook)
        f.hook = SetWindowsHookExW(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
    return f.menu && f.hook && f.markerWindow;
}

} // namespace

bool StartOnMenuFiber(std::function<void()> input, std::function<void()> pump)
{
    Fibers &f = F();
    input();
    if (!Enter() || !f.done) {
        pump();
        return false;
    }
    // The marker after the input: a pull-down's loop hands it to the filter
    // once it has handled the rest; without one, the pump drops it.
    PostMarker();
    f.done = false;
    f.work = std::move(pump);
    SwitchToFiber(f.menu);
    return f.waiting;
}

bool ResumeMenuFiber(std::function<void()> input)
{
    Fibers &f = F();
    if (!f.waiting)
        return false;
    input();
    PostMarker();
    SwitchToFiber(f.menu);
    return f.waiting;
}

bool MenuFiberWaiting()
{
    return F().waiting;
}

void EndMenus()
{
    EndMenu();
}

Native OpenPullDown()
{
    for (Native w : TopLevelWindows())
        if (ClassName(w) == L"#32768" && IsWindowVisible(W(w)))
            return w;
    return nullptr;
}

double MenuTextWidth(const std::wstring &text)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size.cx;
}

bool InkOfPullDownItem(unsigned id, int &row, int &left, int &right)
{
    row = -1;
    left = right = 0;
    HWND popup = W(OpenPullDown());
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu)
        return false;
    int position = -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuItemID(menu, i) == id)
            position = i;
    RECT item{}, window{};
    if (position < 0 || !GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &item))
        return position >= 0;
    GetWindowRect(popup, &window);
    const int cx = window.right - window.left, cy = window.bottom - window.top;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP picture = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, picture);
    PrintWindow(popup, dc, 0);
    GdiFlush();
    auto gray = [&](int x, int y) {
        const std::uint32_t p = static_cast<const std::uint32_t *>(bits)[y * cx + x];
        return static_cast<int>(((p >> 16 & 0xFF) * 11 + (p >> 8 & 0xFF) * 16 + (p & 0xFF) * 5) / 32);
    };
    // Ink: far from the colour at the box's right end on that row; the
    // pull-down's frame, at both ends, left out.
    const int top = item.top - window.top, bottom = item.bottom - window.top - 1;
    const int l = std::max(0, static_cast<int>(item.left - window.left)),
              r = std::min(cx - 1, static_cast<int>(item.right - window.left) - 1);
    for (int y = std::min(bottom, cy - 1); y >= std::max(top, 0) && row < 0; --y) {
        const int background = gray(r - 3, y);
        for (int x = l + 3; x < r - 3; ++x) {
            if (std::abs(gray(x, y) - background) < 64)
                continue;
            if (row < 0) {
                row = y - top;
                left = x;
            }
            right = x;
        }
    }
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return true;
}

} // namespace wd
