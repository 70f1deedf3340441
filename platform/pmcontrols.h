// Inside the window layer: dialog controls.
#pragma once

#include <QRect>

#include "platform/pm.h"
#include "platform/pmres.h"

class QWidget;

namespace pm {

// Makes control `item` of a dialog whose widget is `dialogWidget` and whose
// height is `dialogHeight` pixels; NULLHANDLE for an unknown class.
HWND CreateControl(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, int dialogHeight);
// The list box control (pmlistbox.cpp).
HWND CreateListBox(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, const QRect &geometry);
// A click on a push button, as the mouse or Enter gives it.
void PressButton(HWND button);
// Whether a control can take the focus now.
bool CanTakeFocus(HWND control);
// Routes the dialog keys (Enter, Escape, Tab, arrows) of a control's
// widget through the dialog.
void WatchDialogKeys(QWidget *widget);
// A font from a presentation parameter "N.Face" (N points).
class QFont FontFromNameSize(const char *nameSize);

} // namespace pm
