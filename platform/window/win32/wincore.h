// Inside the window layer's Win32 backend: what it adds to the window table
// (pmtable.h): native windows, the native loop, text and dialog units. It
// speaks the window contract (pm.h) and never includes the Windows headers,
// whose HWND, BOOL, ULONG and WM_* clash with the contract's: a native
// window crosses it as an opaque `void *` (a Windows HWND), and what must be
// done to one is asked of the Windows side through wnative.h.
//
// Seams for the parts written beside this backend:
//   the help window (pmhelp.cpp, whelp.cpp) makes its instance with
//     PmCreateObjectWindow, hears F1 through PmSetHelpKeyHandler, makes its
//     native window in a w*.cpp file of its own (wwin.h) and gives it a
//     record of kind Help (CreateWindowRecord):
//     its close box then posts it WM_CLOSE and activation sends WM_ACTIVATE,
//     as for a dialog. It gives the focus back with ReturnFocus;
//   the test driver's Win32 part works through Hooks(), Find/NativeOf,
//     Pump, ListItemText/ListItemCount, LocateMenuItem and ChooseMenuItem,
//     and acts as a user through wnative.h (PostKey, PostCharacter, OnKey).
#pragma once

#include <string>
#include <string_view>

#include "platform/window/backend.h"
#include "platform/window/pmmenumodel.h"
#include "platform/window/pmtable.h"

namespace pm
{

// ---- native windows ------------------------------------------------------------------
void *NativeOf(HWND hwnd);
// The window a native window belongs to: itself or its nearest native
// ancestor with a record; NULLHANDLE when none.
HWND HandleOfNative(void *native);

// ---- the native loop ------------------------------------------------------------
// Posted messages are delivered from the native loop that runs (a message
// to a hidden window wakes it).
// Handles native messages: all that are waiting, or (wait) at least one,
// waiting for it. Posted messages are delivered as the innermost loop says.
// The dialog keys of the dialog running are handled on the way.
void Pump(bool wait);
// Makes the hidden window that wakes the loops, once.
void EnsureWindowSystem();

// ---- text -------------------------------------------------------------------------
// Code page 437 bytes (to the first NUL) as UTF-16.
std::wstring Widen437(std::string_view cp437);
std::wstring Widen437(const char *cp437); // null gives ""
// UTF-16 as code page 437; characters code page 437 lacks are left out.
std::string Narrow437(std::wstring_view text);
// Whether code page 437 holds the character (NUL and controls do not count).
bool Holds437(wchar_t c);
// Menu and button text: "~x" marks the mnemonic, Windows wants "&x" (and
// "&&" for a plain "&"; "~&" makes "&" the mnemonic: "&&" underlined
// cannot be said, so it shows plainly and the menu code chooses it).
std::wstring MnemonicText(const char *cp437);

// ---- screen and dialog units ------------------------------------------------------
struct ScreenSize {
    LONG cx, cy;
};
// The program measures in logical pixels (a pel), Windows in the screen's
// own: Scale() native pixels a pel (the screen's dots per inch / 96, at
// least 1), and the conversions.
double Scale();
// The main window moved to a screen of `dpi` dots per inch (a live DPI
// change): Scale() follows it from now on, for what is painted, placed and
// made after it.
void SetDpi(int dpi);
int ToNative(LONG pels);
LONG FromNative(int pixels);
// The screen size the program sees (SV_CXSCREEN, SV_CYSCREEN): the test
// hook's, else the primary screen's in logical pixels.
ScreenSize Screen();
// Dialog units in native pixels, by the screen class as in the Qt backend
// (DialogUnitsFor, on the logical screen width) times Scale(): x a quarter
// of the dialog font's average character at most, y an eighth of its height.
double DialogUnitX();
double DialogUnitY();
// The native pixel height of the dialog font: the largest whose average
// character is no wider than 4 x-units and whose line no higher than 8
// y-units.
int DialogFontPixels();
// The platform's lower-left origin and Windows' upper-left, for a top-level
// window of height h on the screen: in pels, and in native pixels.
LONG ScreenTopFromBottom(LONG y, LONG height);
int NativeTopFromBottom(int y, int height);

// ---- focus ------------------------------------------------------------------------
// Gives the focus back once a window has closed: to `previous` (the window
// that was active when it opened), else to `fallback`, else to the dialog
// running now; a window that is hidden or disabled cannot take it.
void ReturnFocus(HWND previous, HWND fallback);
// The frame or dialog that is active now, NULLHANDLE when none of ours.
HWND ActiveTopLevel();

// ---- frames, menus, help: what other parts of the layer use ---------------------------
// Item `index` of a list box, whatever the list's length (the messages
// carry 16-bit indexes); false when there is no such item.
bool ListItemText(HWND list, std::size_t index, std::string &text);
// The number of items of a list box (LM_QUERYITEMCOUNT without its 16 bits).
std::size_t ListItemCount(HWND list);
// Chooses menu item `id` of a menu window as a click on it would (after
// WM_INITMENU to its owner, as when its pull-down opens).
void ChooseMenuItem(HWND menu, USHORT id);
// Opens the system menu of a frame or dialog (Alt+Space), as a pop-up.
void ShowSystemMenu(HWND frameOrDialog);

} // namespace pm
