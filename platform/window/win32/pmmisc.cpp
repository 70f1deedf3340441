// The Windows side of pointers, alarms and message boxes (the contract's
// calls and their test-hook counts are the core's, pmfeedback.cpp).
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

void pm::ShowPointer(bool wait)
{
    wn::ShowWaitPointer(wait);
}

void pm::Alarm(bool error)
{
    wn::Beep(error);
}

ULONG pm::RunMessageBox(const MessageBoxCall &call)
{
    EnsureWindowSystem();
    const ULONG flStyle = call.style;
    HWND ownerTop = TopLevelOf(call.owner);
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
