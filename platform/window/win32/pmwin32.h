// Inside the Win32 window backend: what its contract-side files give one
// another (the dialog manager, the controls, the frame and the modal wait).
// Like wincore.h it never includes the Windows headers.
#pragma once

#include <string>

#include "platform/window/pmdlgmanager.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"

namespace pm
{

// ---- the dialog manager (pmdialog.cpp) ----------------------------------------
// The control that takes the focus when the dialog in WM_INITDLG is shown.
void SetDialogFirstFocus(HWND dialog, HWND control);
// A dialog key pressed with `focus` (a control, or the dialog itself) in
// dialog `dialog`; true when the dialog manager took it.
// `key` is a wn::Key.
bool HandleDialogKey(HWND dialog, HWND focus, int key);

// ---- controls (pmcontrols.cpp, pmlistbox.cpp) ------------------------------------
// Registers the common controls this backend uses, once.
void InitialiseControls();
// Makes the record of a control the dialog's native window holds under the
// template item's id (control ids are their template ids).
HWND AdoptControl(HWND dialog, const DlgItemTemplate &item, void *native);
// Sets an entry field's text (code page 437) as WinSetWindowText does.
void SetEntryText(HWND entry, const std::string &cp437);
// Names the controls of a dialog for screen readers: an entry field or list
// box by the static text before it in template order.
void NameForScreenReaders(HWND dialog);
// What a screen reader tells of a window besides its name.
void SetAccessibleDescription(HWND hwnd, const std::string &cp437);
// The list box's keys before the dialog manager's: the first Down or Home
// on a list with no selection selects the first row, End the last.
bool HandleListKey(HWND list, int key);
HWND AdoptListBox(HWND dialog, const DlgItemTemplate &item, void *native);
// What a list box's native window reported (a wn::Event).
void ListBoxEvent(HWND list, wn::Event event);
// The description PmSetWindowDescription gave, "" when none.
std::string AccessibleDescription(HWND hwnd);

// ---- menus (pmmenu.cpp) -------------------------------------------------------------
// The action bar (FID_MENU) of a frame from a menu template.
HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t);

// ---- positions of child windows (pmwindow.cpp) -----------------------------------
void ChildRect(HWND child, LONG &x, LONG &y, LONG &cx, LONG &cy);
void PlaceChild(HWND child, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);

// ---- the modal wait (pmwait.cpp) ---------------------------------------------------
// Installs the window layer's hook for the waits of the process services:
// windows stay painted, input is refused.
void InstallModalWait();
// Whether input is refused now (a modal wait runs).
bool InputRefused();

} // namespace pm
