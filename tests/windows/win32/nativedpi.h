// A live DPI change for the Win32 window tests: WM_DPICHANGED sent to a
// top-level window as Windows sends it when the window moves to a screen
// of another DPI (which Wine never does), with the new dots per inch and
// the outer rectangle suggested there. Plain C++ types, so the tests that
// use it need not include the Windows headers.
#pragma once

namespace nativedpi
{

void SendDpiChanged(void *top, int dpi, int x, int y, int cx, int cy);

} // namespace nativedpi
