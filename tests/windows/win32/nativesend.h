// Messages Windows sends a window, sent by hand for the Win32 window tests
// where Wine never sends them or the null driver cannot make them happen.
// Plain C++ types, so the tests that use them need not include the
// Windows headers.
#pragma once

namespace nativesend
{

// WM_DPICHANGED to a top-level window, as Windows sends it when the window
// moves to a screen of another DPI: the new dots per inch and the outer
// rectangle suggested there.
void DpiChanged(void *top, int dpi, int x, int y, int cx, int cy);

// WM_VSCROLL to a list box as its scroll bar sends it when a dragged thumb
// is let go at `position`: the message holds its low 16 bits. With
// `barHolds` (0 and up) the bar is first set to hold that position in
// place of the one let go at, as a bar that has forgotten it would.
void ThumbReleased(void *list, long position, long barHolds = -1);

} // namespace nativesend
