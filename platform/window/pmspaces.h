// Inside the window layer: presentation spaces, the same for every backend.
// A presentation space from WinBeginPaint (or WinGetPS) inside a client's
// paint draws on the surface that paint lends (a QPainter, a device
// context); outside it draws nothing, which is what a window that is not
// being painted should show anyway. The backend draws (WinDrawBitmap,
// GpiCharStringAt) on the surface.
#pragma once

#include "platform/window/pminternal.h"

namespace pm
{

struct PresentationSpace {
    HWND hwnd = NULLHANDLE;
    void *surface = nullptr; // null outside the window's paint
    LONG foreColour = CLR_NEUTRAL;
    LONG backColour = CLR_BACKGROUND;
    LONG backMix = BM_LEAVEALONE;
};

// The space of a handle, null when none.
PresentationSpace *SpaceOf(HPS hps);
// A client's paint lends its surface to the spaces of that window
// meanwhile.
void BeginClientPaint(HWND hwnd, void *surface);
void EndClientPaint(HWND hwnd);

} // namespace pm
