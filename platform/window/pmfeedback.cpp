// Pointers, alarms, message boxes and repainting: the contract's calls, the
// same for every backend, with what the test hooks count and answer
// (pmtable.h), each over one call of the backend.
//
// A pointer handle is the pointer's number offset so that none is 0. A
// message box without a caption is titled with the program's name.
#include "platform/window/backend.h"
#include "platform/window/pmdlgmanager.h"

using namespace pm;

namespace
{

constexpr HPOINTER pointerBase = 0x5000;
constexpr const char *defaultCaption = "Tallivar";

} // namespace

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL)
{
    return pointerBase + static_cast<HPOINTER>(iptr);
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew)
{
    const bool wait = static_cast<LONG>(hptrNew - pointerBase) == SPTR_WAIT;
    ShowPointer(wait);
    Hooks().pointer = wait ? SPTR_WAIT : SPTR_ARROW;
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG rgfType)
{
    Alarm(rgfType == WA_ERROR);
    ++Hooks().alarms;
    return TRUE;
}

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    return RunMessageBox(
        MessageBoxCall{hwndOwner, pszText ? pszText : "", pszCaption ? pszCaption : defaultCaption, flStyle});
}

BOOL WinInvalidateRegion(HWND hwnd, HRGN, BOOL)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native)
        return FALSE;
    ++Hooks().invalidations;
    Invalidate(*r, nullptr);
    return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native)
        return FALSE;
    if (!prcl)
        return WinInvalidateRegion(hwnd, NULLHANDLE, fIncludeChildren);
    ++Hooks().invalidations;
    Invalidate(*r, prcl);
    return TRUE;
}
