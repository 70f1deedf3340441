// Inside the window layer: the dialog manager (pmdialog.cpp) as the controls and
// the positioning code use it.
#pragma once

#include "platform/window/pm.h"

class QKeyEvent;
class QWidget;

namespace pm
{

// Whether the window is a dialog still in WM_INITDLG (showing waits).
bool DialogInitialising(HWND hwnd);
// Whether a control can take the focus now.
bool CanTakeFocus(HWND control);
// Routes the dialog keys (Enter, Escape, Tab, arrows) of a control's
// widget through the dialog.
void WatchDialogKeys(QWidget *widget);
// Moves the focus as Tab (+1) or Backtab (-1) does.
void MoveDialogFocus(HWND dialog, HWND from, int direction);
// WM_CONTROL to the control's owner.
void Notify(HWND control, USHORT code);
// Handles a dialog key (Enter, Escape, Tab, arrows) pressed in `focus`;
// true when it was the dialog's to handle.
bool HandleDialogKey(HWND dialog, HWND focus, QKeyEvent *event);

} // namespace pm
