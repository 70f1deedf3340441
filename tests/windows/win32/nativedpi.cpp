// WM_DPICHANGED sent as Windows sends it (nativedpi.h).
#include "tests/windows/win32/nativedpi.h"

#include "platform/window/win32/wwin.h"

namespace nativedpi
{

void SendDpiChanged(void *top, int dpi, int x, int y, int cx, int cy)
{
    constexpr UINT dpiChanged = 0x02E0; // WM_DPICHANGED, beyond the Windows 7 headers
    RECT suggested{x, y, x + cx, y + cy};
    SendMessageW(wn::W(top), dpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

} // namespace nativedpi
