// Inside the window layer: the Qt side of the dialog manager (pmdialog.cpp;
// the shared part is pmdlgmanager.h) as the controls and the positioning
// code use it.
#pragma once

#include "platform/window/pmdlgmanager.h"

class QKeyEvent;
class QWidget;

namespace pm
{

// Routes the dialog keys (Enter, Escape, Tab, arrows) of a control's
// widget through the dialog.
void WatchDialogKeys(QWidget *widget);
// Handles a dialog key (Enter, Escape, Tab, arrows) pressed in `focus`;
// true when it was the dialog's to handle.
bool HandleDialogKey(HWND dialog, HWND focus, QKeyEvent *event);

} // namespace pm
