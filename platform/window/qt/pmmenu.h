// Inside the window layer: the Qt faces of menu windows (the model is
// pmmenumodel.h's).
#pragma once

#include "platform/window/pmmenumodel.h"

class QAction;
class QMenu;
class QMenuBar;

namespace pm
{

// The action bar (FID_MENU) of a frame from a menu template, shown in `bar`
// after the system menu's entry.
HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t, QMenuBar *bar);
// The Qt action of item `id` of a menu window (a pull-down must have been
// opened for its actions to exist); `container` gets the QMenu (null for
// the bar).
QAction *ActionOfItem(HWND menu, USHORT id, QMenu **container);
// Opens the system menu of a frame or dialog (Alt+Space).
void ShowSystemMenu(HWND frameOrDialog);
// Builds the Qt menu of a menu window on demand; owner gets WM_INITMENU.
QMenu *QtMenuOf(HWND menu);

} // namespace pm
