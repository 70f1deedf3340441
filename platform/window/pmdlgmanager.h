// Inside the window layer: the dialog manager's part that every backend
// shares: a dialog's state, its controls in template order, WM_CONTROL to
// the owner, and the dialog keys (Tab and Backtab walk the WS_TABSTOP
// controls and those that only show, read-only fields and lists without a
// tab stop; arrows walk the controls of a WS_GROUP; Enter presses the
// focused push button, tells a focused list box (LN_ENTER), or else presses
// the BS_DEFAULT button; Escape sends WM_COMMAND DID_CANCEL), and the modal
// run of WinDlgBox (pmdlgrun.cpp): the owner disabled, WM_INITDLG while the
// dialog is hidden, the first focus, the test hooks and the nested loop.
// The backend (backend.h) builds the dialog's windows, shows them, turns
// its toolkit's keys into DialogKey and moves the focus.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/pmres.h"
#include "platform/window/pmtable.h"

namespace pm
{

// A dialog's state; a backend may derive its own.
struct DialogState : WindowExtra {
    bool initialising = false; // in WM_INITDLG
    bool notifying = false;    // WM_CONTROL goes to the procedure
    bool dismissed = false;
    ULONG result = DID_ERROR;
    // The owner the dialog's run disabled, until it is enabled again (as
    // the dialog is dismissed, before it leaves the screen).
    HWND disabledOwner = NULLHANDLE;
    std::vector<HWND> controls; // template order
};

DialogState *DialogStateOf(HWND dialog);
// Whether the window is a dialog still in WM_INITDLG (showing waits).
bool DialogInitialising(HWND hwnd);
// WM_CONTROL to the control's owner (not before WM_INITDLG).
void Notify(HWND control, USHORT code);
// The first control with WS_TABSTOP that `focusable` allows.
HWND FirstTabStop(const DialogState *d, bool (*focusable)(HWND control));
// Moves the focus as Tab (+1) or Backtab (-1) does from `from`.
void MoveDialogFocus(HWND dialog, HWND from, int direction);

// The innermost dialog whose run is going on, NULLHANDLE when none.
HWND RunningDialog();

enum class DialogKeyName { Tab, Backtab, Enter, Escape, Left, Right, Up, Down };
// A dialog key pressed with `focus` (a control, or NULLHANDLE for the
// dialog itself); true when the dialog manager took it.
bool DialogKey(HWND dialog, HWND focus, DialogKeyName key);
} // namespace pm
