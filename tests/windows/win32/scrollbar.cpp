// The vertical scroll bar of a list box on the screen (scrollbar.h), from
// GetScrollBarInfo; the timer is the thread's, its procedure called by
// whichever loop dispatches WM_TIMER.
#include "tests/windows/win32/scrollbar.h"

#include "platform/window/win32/wwin.h"

namespace scrollbar
{

bool Vertical(void *list, Place &place)
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(wn::W(list), OBJID_VSCROLL, &info) ||
        (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)))
        return false;
    const RECT &r = info.rcScrollBar;
    place.x = (r.left + r.right) / 2;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    place.trackTop = r.top + arrow;
    place.trackBottom = r.bottom - arrow;
    place.thumbTop = r.top + info.xyThumbTop;
    place.thumbBottom = r.top + info.xyThumbBottom;
    return true;
}

namespace
{
void (*timed)() = nullptr;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (timed)
        timed();
}
} // namespace

void Every(unsigned ms, void (*call)())
{
    timed = call;
    SetTimer(nullptr, 0, ms, Tick);
}

} // namespace scrollbar
