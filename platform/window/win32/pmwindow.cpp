// Windows as the program sees them: starting the window system, texts,
// visibility, enabling, focus, position, invalidation and ending.
//
// Texts live in the native window (entry fields, buttons, static text,
// title bars) and, for all but entry fields, in the record too, so that
// they read back as the very bytes given. Positions are measured from the
// lower left with y upwards: a top-level window from the screen's lower-left
// corner, a child from its parent's.
#include <algorithm>

#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

bool IsTopLevel(const WindowRecord *r)
{
    return r->kind == WindowKind::Frame || r->kind == WindowKind::Dialog || r->kind == WindowKind::Help;
}

} // namespace

std::string WindowText(const WindowRecord &r)
{
    if (r.kind == WindowKind::Entry && r.native)
        return Narrow437(wn::GetText(r.native));
    return r.text;
}

void ReturnFocus(HWND previous, HWND fallback)
{
    for (HWND h : {previous, fallback, RunningDialog()}) {
        void *w = NativeOf(TopLevelOf(h));
        if (w && wn::IsVisible(w) && wn::IsEnabled(w)) {
            wn::Activate(w);
            return;
        }
    }
}

} // namespace pm

using namespace pm;

HAB WinInitialize(ULONG)
{
    EnsureWindowSystem();
    InitialiseControls();
    InstallModalWait();
    return 1;
}

BOOL WinTerminate(HAB)
{
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return FALSE;
    std::string text = pszText ? pszText : "";
    switch (r->kind) {
    case WindowKind::Entry:
        SetEntryText(hwnd, text);
        return TRUE;
    case WindowKind::Button:
        r->text = text;
        if (r->native)
            wn::SetText(r->native, MnemonicText(text.c_str()));
        return TRUE;
    case WindowKind::Static:
    case WindowKind::Frame:
    case WindowKind::Dialog:
    case WindowKind::Help:
        r->text = text;
        if (r->native && !(r->kind == WindowKind::Static && (r->style & SS_ICON) == SS_ICON))
            wn::SetText(r->native, Widen437(text));
        return TRUE;
    default:
        r->text = text;
        return TRUE;
    }
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    void *w = NativeOf(hwnd);
    if (!w)
        return FALSE;
    wn::Enable(w, fEnable != FALSE);
    Deliver(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    void *w = NativeOf(hwnd);
    return w && wn::IsEnabled(w) ? TRUE : FALSE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    void *w = NativeOf(hwnd);
    return w && wn::IsVisible(w) ? TRUE : FALSE;
}

HWND WinQueryFocus(HWND)
{
    return HandleOfNative(wn::Focused());
}

HWND WinQueryActiveWindow(HWND)
{
    return ActiveTopLevel();
}

BOOL WinSetFocus(HWND, HWND hwndFocus)
{
    WindowRecord *r = Find(hwndFocus);
    if (!r || !r->native)
        return FALSE;
    HWND top = TopLevelOf(hwndFocus);
    if (IsTopLevel(r)) {
        if (!DialogInitialising(hwndFocus) && wn::IsVisible(r->native))
            wn::Activate(r->native);
        return TRUE;
    }
    if (DialogInitialising(top)) {
        // Taken up when the dialog is shown.
        SetDialogFirstFocus(top, hwndFocus);
        return TRUE;
    }
    void *topNative = NativeOf(top);
    if (topNative && wn::IsVisible(topNative) && wn::Active() != topNative)
        wn::Activate(topNative);
    wn::Focus(r->native);
    return TRUE;
}

BOOL PmSetWindowDescription(HWND hwnd, PCSZ pszText)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native)
        return FALSE;
    SetAccessibleDescription(hwnd, pszText ? pszText : "");
    return TRUE;
}

void pm::Invalidate(WindowRecord &r, const RECTL *prcl)
{
    if (!prcl) {
        wn::Invalidate(r.native, nullptr);
        return;
    }
    int cx = 0, cy = 0;
    wn::ClientSize(r.native, cx, cy);
    const int rect[4] = {ToNative(prcl->xLeft), cy - ToNative(prcl->yTop), ToNative(prcl->xRight),
                         cy - ToNative(prcl->yBottom)};
    wn::Invalidate(r.native, rect);
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native || !pswp)
        return FALSE;
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    if (IsTopLevel(r)) {
        int x, y, cx, cy;
        wn::OuterRect(r->native, x, y, cx, cy);
        pswp->cx = FromNative(cx);
        pswp->cy = FromNative(cy);
        pswp->x = FromNative(x);
        pswp->y = FromNative(NativeTopFromBottom(y, cy));
        if (wn::IsMinimised(r->native))
            pswp->fl |= SWP_MINIMIZE;
    } else {
        ChildRect(hwnd, pswp->x, pswp->y, pswp->cx, pswp->cy);
    }
    if (wn::IsVisible(r->native))
        pswp->fl |= SWP_SHOW;
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native)
        return FALSE;
    void *w = r->native;
    if (IsTopLevel(r) && (fl & (SWP_SIZE | SWP_MOVE))) {
        int ox, oy, ocx, ocy;
        wn::OuterRect(w, ox, oy, ocx, ocy);
        int height = (fl & SWP_SIZE) ? ToNative(cy) : ocy;
        int top = NativeTopFromBottom(ToNative(y), height);
        // A frame keeps its lower-left corner when only its size changes.
        if (!(fl & SWP_MOVE))
            top = oy + ocy - height;
        wn::Place(w, (fl & SWP_MOVE) ? ToNative(x) : ox, top, (fl & SWP_SIZE) ? ToNative(cx) : ocx, height,
                  true, true);
    } else if (fl & (SWP_SIZE | SWP_MOVE)) {
        PlaceChild(hwnd, x, y, cx, cy, fl);
    }
    // A dialog in WM_INITDLG is shown and activated by WinDlgBox once the
    // procedure has answered.
    bool deferred = DialogInitialising(hwnd);
    if ((fl & SWP_HIDE) && !deferred)
        wn::Show(w, false);
    if (fl & SWP_MINIMIZE)
        wn::Minimise(w, true);
    if (fl & SWP_RESTORE)
        wn::Minimise(w, false);
    if ((fl & SWP_SHOW) && !deferred)
        wn::Show(w, true);
    if ((fl & (SWP_ACTIVATE | SWP_ZORDER)) && IsTopLevel(r) && !deferred && wn::IsVisible(w))
        wn::Activate(w);
    return TRUE;
}
