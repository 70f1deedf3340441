// Pointers, alarms and message boxes.
//
// The wait pointer is Windows' wait cursor, set now and kept while it is
// asked for: windows' own cursors (the arrow of their classes) come back
// when the arrow is asked for again. A message box is MessageBoxW, modal to
// its owner's top-level window; the test driver's hook answers in the
// user's place when it is set, and then no box is shown.
#include "platform/window/pmres.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

using namespace pm;

namespace
{

// Pointer handles are the pointer numbers offset so that none is 0.
constexpr HPOINTER pointerBase = 0x5000;

} // namespace

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL)
{
    return pointerBase + static_cast<HPOINTER>(iptr);
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew)
{
    const bool wait = static_cast<LONG>(hptrNew - pointerBase) == SPTR_WAIT;
    wn::ShowWaitPointer(wait);
    Hooks().pointer = wait ? SPTR_WAIT : SPTR_ARROW;
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG rgfType)
{
    wn::Beep(rgfType == WA_ERROR);
    ++Hooks().alarms;
    return TRUE;
}

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    EnsureWindowSystem();
    MessageBoxCall call{hwndOwner, pszText ? pszText : "", pszCaption ? pszCaption : "Tallivar", flStyle};
    HWND ownerTop = TopLevelOf(hwndOwner);
    HWND previouslyActive = ActiveTopLevel();
    NestedLoopScope scope;
    if (Hooks().messageBox) {
        ULONG answer = Hooks().messageBox(call);
        ReturnFocus(previouslyActive, ownerTop);
        return answer;
    }
    wn::BoxIcon icon = wn::BoxIcon::None;
    switch (flStyle & 0x00F0) {
    case MB_ERROR:
        icon = wn::BoxIcon::Error;
        break;
    case MB_WARNING:
        icon = wn::BoxIcon::Warning;
        break;
    case MB_INFORMATION:
        icon = wn::BoxIcon::Information;
        break;
    case MB_QUERY:
        icon = wn::BoxIcon::Question;
        break;
    default:
        break;
    }
    wn::BoxButtons buttons = (flStyle & 0x000F) == MB_OKCANCEL ? wn::BoxButtons::OkCancel
                             : (flStyle & 0x000F) == MB_YESNO  ? wn::BoxButtons::YesNo
                                                               : wn::BoxButtons::Ok;
    int answer =
        wn::ShowMessageBox(NativeOf(ownerTop), Widen437(call.text), Widen437(call.caption), icon, buttons);
    ReturnFocus(previouslyActive, ownerTop);
    switch (answer) {
    case 2:
        return MBID_CANCEL;
    case 6:
        return MBID_YES;
    case 7:
        return MBID_NO;
    default:
        return MBID_OK;
    }
}

BOOL PmQueryDisplay(PSZ pszWhy, ULONG cbWhy)
{
    // A Windows program always has its desktop to show its windows on.
    if (pszWhy && cbWhy > 0)
        pszWhy[0] = '\0';
    return TRUE;
}
