// Messages sent as Windows sends them (nativesend.h).
#include "tests/windows/win32/nativesend.h"

#include "platform/window/win32/wwin.h"

namespace nativesend
{

void DpiChanged(void *top, int dpi, int x, int y, int cx, int cy)
{
    constexpr UINT dpiChanged = 0x02E0; // WM_DPICHANGED, beyond the Windows 7 headers
    RECT suggested{x, y, x + cx, y + cy};
    SendMessageW(wn::W(top), dpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

void ThumbReleased(void *list, long position, long barHolds)
{
    if (barHolds >= 0)
        SetScrollPos(wn::W(list), SB_VERT, static_cast<int>(barHolds), FALSE);
    SendMessageW(wn::W(list), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position & 0xFFFF)),
                 0);
}

} // namespace nativesend
