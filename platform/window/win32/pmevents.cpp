// What the Windows side reports of native windows, turned into the
// contract's messages: the one place where Event, Key and typed characters
// from wnative.h reach the window records.
//
// Keys: F1 goes to the help code (Alt+Space and F10 are Windows' own, which
// open the system menu and the action bar); in a dialog the list box's own keys come first, then the
// dialog manager's (Tab, Enter, Escape, arrows). While a modal wait runs,
// no key and no character is taken.
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{

void WakeUp();
void PaintClient(HWND hwnd, void *dc);
void FrameMinimised(HWND frame, bool minimised);
void MenuOpening(HWND top, void *native, bool system);
void MenuCommand(HWND top, USHORT id, bool system);
bool ControlEvent(HWND hwnd, wn::Event event);
bool EntryAccepts(HWND hwnd, wchar_t c);

namespace
{

std::intptr_t TopLevelEvent(HWND hwnd, WindowRecord *r, wn::Event event, std::intptr_t a, std::intptr_t b)
{
    switch (event) {
    case wn::Event::Close:
        if (r->kind == WindowKind::Frame) {
            HWND client = WinWindowFromID(hwnd, FID_CLIENT);
            WinPostMsg(client ? client : hwnd, WM_CLOSE, nullptr, nullptr);
        } else {
            WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
        }
        return 0;
    case wn::Event::Activate:
        if (!DialogInitialising(hwnd))
            Deliver(hwnd, WM_ACTIVATE, MPFROMLONG(a ? TRUE : FALSE), MPFROMHWND(hwnd));
        return 0;
    case wn::Event::Minimised:
        if (r->kind == WindowKind::Frame)
            FrameMinimised(hwnd, a != 0);
        return 0;
    case wn::Event::Command:
        MenuCommand(hwnd, static_cast<USHORT>(a), b == 1);
        return 0;
    case wn::Event::InitMenu:
        MenuOpening(hwnd, reinterpret_cast<void *>(a), b == 1);
        return 0;
    case wn::Event::DpiChanged:
        // The main window has taken the size Windows suggests for the new
        // screen; its picture and text are painted again at that screen's
        // scale, and so is everything made from now on. An open dialog
        // keeps the layout it was made with.
        if (r->kind == WindowKind::Frame) {
            SetDpi(static_cast<int>(a));
            if (void *client = NativeOf(WinWindowFromID(hwnd, FID_CLIENT)))
                wn::Invalidate(client, nullptr);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace
} // namespace pm

using namespace pm;

std::intptr_t wn::OnEvent(Native window, Event event, std::intptr_t a, std::intptr_t b)
{
    if (event == Event::Wake) {
        WakeUp();
        return 0;
    }
    HWND hwnd = HandleOfNative(window);
    WindowRecord *r = Find(hwnd);
    if (!r || r->native != window)
        return 0;
    switch (r->kind) {
    case WindowKind::Frame:
    case WindowKind::Dialog:
    case WindowKind::Help:
        return TopLevelEvent(hwnd, r, event, a, b);
    case WindowKind::Client:
        if (event == Event::Paint)
            PaintClient(hwnd, reinterpret_cast<void *>(a));
        return 0;
    default:
        ControlEvent(hwnd, event);
        return 0;
    }
}

bool wn::OnKey(Native focus, Key key, bool repeat)
{
    if (InputRefused())
        return true;
    HWND hwnd = HandleOfNative(focus);
    HWND top = TopLevelOf(hwnd);
    if (!top)
        return false;
    if (key == Key::F1) {
        HelpKeyPressed(top);
        return true;
    }
    if (key == Key::AltSpace)
        return false; // Windows opens the system menu itself
    WindowRecord *t = Find(top);
    if (!t || t->kind != WindowKind::Dialog)
        return false;
    if (repeat && key == Key::Enter)
        return true;
    HWND control = hwnd == top ? NULLHANDLE : hwnd;
    if (WindowRecord *c = Find(control);
        c && c->kind == WindowKind::ListBox && HandleListKey(control, static_cast<int>(key)))
        return true;
    return HandleDialogKey(top, control, static_cast<int>(key));
}

bool wn::OnCharacter(Native field, wchar_t c)
{
    if (InputRefused())
        return false;
    return EntryAccepts(HandleOfNative(field), c);
}
