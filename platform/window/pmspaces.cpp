// Presentation spaces for every backend (pmspaces.h): their handles, the
// surface a paint lends them, their colours and mix.
#include "platform/window/pmspaces.h"

#include <map>

#include "platform/window/pmtable.h"

namespace pm
{
namespace
{

// The surface lent to each window now being painted; an entry exists only between BeginClientPaint
// and EndClientPaint.
std::map<HWND, void *> painting;
std::map<HPS, PresentationSpace> spaces;
HPS nextSpace = 0x7000;

HPS NewSpace(HWND hwnd)
{
    PresentationSpace ps;
    ps.hwnd = hwnd;
    auto it = painting.find(hwnd);
    // The surface is taken once, here: a space made while its window is not being painted keeps
    // null, even if a paint begins later.
    ps.surface = it == painting.end() ? nullptr : it->second;
    HPS h = ++nextSpace;
    spaces[h] = ps;
    return h;
}

} // namespace

PresentationSpace *SpaceOf(HPS hps)
{
    // The pointer stays good while other spaces come and go, since map nodes do not move; it ends
    // with WinEndPaint or WinReleasePS.
    auto it = spaces.find(hps);
    return it == spaces.end() ? nullptr : &it->second;
}

void BeginClientPaint(HWND hwnd, void *surface)
{
    painting[hwnd] = surface;
}

void EndClientPaint(HWND hwnd)
{
    painting.erase(hwnd);
    // A space may outlive the paint, so its surface is cleared lest it draw on one already gone.
    for (auto &[h, ps] : spaces)
        if (ps.hwnd == hwnd)
            ps.surface = nullptr;
}

} // namespace pm

using namespace pm;

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint)
{
    if (!Find(hwnd))
        return NULLHANDLE;
    if (prclPaint)
        WinQueryWindowRect(hwnd, prclPaint);
    return NewSpace(hwnd);
}

BOOL WinEndPaint(HPS hps)
{
    // FALSE for an unknown handle or one already ended.
    return spaces.erase(hps) ? TRUE : FALSE;
}

HPS WinGetPS(HWND hwnd)
{
    if (!Find(hwnd))
        return NULLHANDLE;
    return NewSpace(hwnd);
}

BOOL WinReleasePS(HPS hps)
{
    return spaces.erase(hps) ? TRUE : FALSE;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps)
        return FALSE;
    ps->backColour = lColor;
    return TRUE;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps)
        return FALSE;
    ps->backMix = lMixMode;
    return TRUE;
}
