// Inside the window layer: making menu windows and finding their Qt faces.
#pragma once

#include "platform/window/pm.h"
#include "platform/window/pmres.h"

class QAction;
class QMenu;
class QMenuBar;

namespace pm
{

// The system menu (FID_SYSMENU) of a frame or dialog: one item SC_SYSMENU
// whose pull-down holds the fixed-border frame's commands. `notify` gets
// WM_INITMENU, WM_COMMAND and, for Close, WM_CLOSE.
HWND CreateSystemMenu(HWND top, HWND notify, bool minimisable);
// The action bar (FID_MENU) of a frame from a menu template, shown in `bar`
// after the system menu's entry.
HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t, QMenuBar *bar);
// The system menu's pull-down of a frame or dialog, NULLHANDLE when none.
HWND SystemPullDown(HWND top);
// The menu window that holds item `id` in the action bar or system menu of `top`.
bool LocateMenuItem(HWND top, USHORT id, HWND &holder);
bool IsActionBar(HWND menu);
// The Qt action of item `id` of a menu window (a pull-down must have been
// opened for its actions to exist); `container` gets the QMenu (null for
// the bar).
QAction *ActionOfItem(HWND menu, USHORT id, QMenu **container);
// Opens the system menu of a frame or dialog (Alt+Space).
void ShowSystemMenu(HWND frameOrDialog);
// Builds the Qt menu of a menu window on demand; owner gets WM_INITMENU.
QMenu *QtMenuOf(HWND menu);

} // namespace pm
