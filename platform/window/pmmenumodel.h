// Inside the window layer: the menu windows' model, the same for every
// backend. A menu window (the action bar, the system menu, their
// pull-downs) keeps its items and answers the MM_* messages here; the
// backend derives its own data from MenuModel with its native face, and
// rebuilds that face from the items when they change (RebuildMenu,
// backend.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/pmres.h"
#include "platform/window/pmtable.h"

namespace pm
{

struct MenuItemRecord {
    USHORT id = 0;
    USHORT style = 0;
    USHORT attribute = 0;
    std::string text;
    HWND submenu = NULLHANDLE;
};

struct MenuModel : WindowExtra {
    std::vector<MenuItemRecord> items;
    HWND notify = NULLHANDLE;         // gets WM_INITMENU and WM_COMMAND
    HWND top = NULLHANDLE;            // the frame or dialog the menu belongs to
    bool system = false;              // the system menu or its pull-down
    HWND systemPullDown = NULLHANDLE; // action bar: shown as its first entry
    bool bar = false;                 // the action bar
};

MenuModel *MenuModelOf(HWND menu);
// Finds item `id` in `menu` or, with `deep`, in its pull-downs: the menu
// holding it and its position.
bool LocateItem(HWND menu, USHORT id, bool deep, HWND &holder, std::size_t &position);
// Sends WM_INITMENU for the menu window to its owner (a pull-down opens, or
// an action-bar command is chosen).
void SendInitMenu(HWND menu);
// The system menu (FID_SYSMENU) of a frame or dialog: one item SC_SYSMENU
// whose pull-down holds the fixed-border frame's commands. `notify` gets
// WM_INITMENU, WM_COMMAND and, for Close, WM_CLOSE.
HWND CreateSystemMenu(HWND top, HWND notify, bool minimisable);
// The model of the action bar (FID_MENU) of a frame from a menu template,
// with its pull-downs; the backend gives it its face and rebuilds it.
HWND BuildActionBar(HWND frame, HWND notify, const MenuTemplate *t);
// The system menu's pull-down of a frame or dialog, NULLHANDLE when none.
HWND SystemPullDown(HWND top);
// The menu window that holds item `id` in the action bar or system menu of
// a frame or dialog.
bool LocateMenuItem(HWND top, USHORT id, HWND &holder);
bool IsActionBar(HWND menu);
} // namespace pm
