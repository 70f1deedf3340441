// The seam between the two halves of the Win32 window backend, in plain C++
// types. The Windows headers name their own HWND, BOOL, ULONG and WM_* with
// other types and values than the window contract, so no file includes both
// them and pm.h. The files that speak the contract (wincore.cpp, pmdialog.cpp
// ...) ask the Windows side for what a native window must do through the
// calls below; the files that speak Windows (w*.cpp) implement them and tell
// the contract's side what happened to a native window through OnEvent.
//
// A native window is a Windows HWND carried as `Native`; positions are
// pixels with Windows' upper-left origin (the contract's side converts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wn
{

using Native = void *;

// ---- what happened to a native window (Windows side -> contract side) ------
enum class Event {
    Wake,       // a posted message waits
    Close,      // the title bar's close, Alt+F4
    Activate,   // a = 1 activated, 0 deactivated
    Command,    // a menu item or accelerator: a = id, b = 1 system menu, 2 accelerator
    InitMenu,   // a pull-down opens: a = the native menu
    Minimised,  // a = 1 minimised, 0 restored
    Paint,      // a client paints: a = the device context
    Clicked,    // a push button was pressed
    Changed,    // an entry field's text changed
    FocusIn,    // a control took the focus
    FocusOut,   // a control lost it
    Selected,   // a list box's selection changed
    Entered,    // a list box item was double-clicked
    DrawItem,   // an owner-drawn list row: a = the device context, b = &DrawItemArgs
    DpiChanged, // a = the new dots per inch
};
struct DrawItemArgs {
    long row;
    int left, top, right, bottom;
    bool selected, focused;
};
// Implemented on the contract's side; the answer is the event's (0 mostly).
std::intptr_t OnEvent(Native window, Event event, std::intptr_t a = 0, std::intptr_t b = 0);

// A key the contract's side may take before Windows handles it (dialog keys,
// F1, Alt+Space). Implemented on the contract's side: true when it took it.
enum class Key { Enter, Escape, Tab, Backtab, Up, Down, Left, Right, Home, End, F1, AltSpace, Other };
bool OnKey(Native focus, Key key, bool repeat);
// Whether a typed character may go into an entry field (code page 437 must
// hold it, and the field must not be full or read-only): implemented on the
// contract's side; false drops the character.
bool OnCharacter(Native field, wchar_t c);

// ---- the loop --------------------------------------------------------------
// Makes the hidden window that wakes the loop (Event::Wake on it), once.
Native CreateWaker();
void Wake(Native waker);
// Handles native messages: those waiting, or with `wait` at least one.
// Returns false when Windows' own WM_QUIT arrived.
bool PumpNative(bool wait);
// A timer of `ms` after which Expired(id) is true; 0 ends it.
unsigned StartTimer(unsigned ms);
bool TimerExpired(unsigned id);
void StopTimer(unsigned id);

// What a user's keyboard and window manager do, posted to a native window
// as Windows would post them (for tests and the test driver): a key down
// and up, a typed character, a system-menu command by the program's id, a
// close request. (Backtab posted is Tab: Windows reads Shift from the
// keyboard's state, which posting does not change.)
void PostKey(Native target, Key key);
void PostCharacter(Native target, wchar_t c);
void PostSystemCommand(Native top, unsigned id);
void PostClose(Native top);

// What a screen reader reads as a window's name (its window text, not shown
// for a client or a dialog without a title bar), its change announced.
void SetAccessibleName(Native w, const std::wstring &name);
// What a screen reader reads of a window in place of what Windows would
// find (waccess.cpp): a name (a field's, never its text), a description,
// a role; each change announced.
enum class AccessibleRole { Dialog, Alert, StatusBar };
void GiveAccessibleName(Native w, const std::wstring &name);
void GiveAccessibleDescription(Native w, const std::wstring &description);
void GiveAccessibleRole(Native w, AccessibleRole role);
// An unseen child of `frame` a screen reader reads as its status bar.
Native MakeStatusObject(Native frame);

// ---- native windows ----------------------------------------------------------
void Destroy(Native w);
void SetText(Native w, const std::wstring &text);
std::wstring GetText(Native w);
void Show(Native w, bool show);
void Enable(Native w, bool enable);
bool IsEnabled(Native w);
bool IsVisible(Native w);
void Focus(Native w);
Native Focused();
Native Active();
// Brings a top-level window to the front and makes it active.
void Activate(Native top);
Native ParentOf(Native w);
// Repaints all of a window (rect null) or a rectangle of it (left, top,
// right, bottom).
void Invalidate(Native w, const int *rect);
void ClientSize(Native w, int &cx, int &cy);
// A top-level window's outer rectangle on the screen.
void OuterRect(Native w, int &x, int &y, int &cx, int &cy);
// Places a top-level window by its outer rectangle (move, size or both).
void Place(Native w, int x, int y, int cx, int cy, bool move, bool size);
void Minimise(Native w, bool minimise);
bool IsMinimised(Native w);
// The primary screen in logical pixels, and its dots per inch.
void ScreenPixels(int &cx, int &cy);
int ScreenDpi();

// ---- alarms, pointers, message boxes --------------------------------------------
void Beep(bool error);
void ShowWaitPointer(bool wait);
enum class BoxIcon { None, Error, Warning, Information, Question };
enum class BoxButtons { Ok, OkCancel, YesNo };
// MessageBoxW, modal to `owner` (may be null); the answer: 1 OK, 2 Cancel,
// 6 Yes, 7 No.
int ShowMessageBox(Native owner, const std::wstring &text, const std::wstring &caption, BoxIcon icon,
                   BoxButtons buttons);

// ---- fonts ----------------------------------------------------------------------
// A font of `pixels` height: the dialog font (proportional) or a fixed-pitch
// one; kept for the program's life, one per kind and size.
void *FontOf(int pixels, bool fixedPitch);
void SetFont(Native w, void *font);
// The average character width and line height of a font, in pixels.
void FontMetrics(void *font, double &averageWidth, int &height);

// ---- painting ------------------------------------------------------------------
// Inside a client's Event::Paint: fills a rectangle, draws text with its
// baseline at (x, baseline), draws a one-bit picture scaled into a rectangle
// (set bits in `fore`, clear bits in `back`, each pel a whole block).
struct Rgb {
    unsigned char r, g, b;
};
// Makes a device context draw `scale` pixels for each unit given.
void ScaleDc(void *dc, double scale);
void FillRect(void *dc, int left, int top, int right, int bottom, Rgb colour);
void DrawString(void *dc, int x, int baseline, const std::wstring &text, Rgb colour, void *font);
void DrawBits(void *dc, const unsigned char *rows, int width, int height, int stride, int left, int top,
              int cx, int cy, Rgb fore, Rgb back);
// The system's colours: window background, window text, dialog face.
Rgb WindowColour();
Rgb TextColour();
Rgb FaceColour();

// ---- dialogs ---------------------------------------------------------------------
enum class Control { Static, Icon, Edit, ListBox, VirtualList, Button };
// One control of a dialog, placed in pixels in the dialog's client area.
struct ControlSpec {
    Control kind = Control::Static;
    unsigned id = 0;
    std::wstring text;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool visible = true, disabled = false, tabStop = false, group = false;
    int align = 0; // static text and entry fields: 0 left, 1 centre, 2 right
    bool verticalCentre = false, wordBreak = false;
    bool readOnly = false, password = false, border = false; // entry fields
    bool isDefault = false;                                  // push buttons
    bool horizontalScroll = false;                           // list boxes
    void *font = nullptr;                                    // null: the dialog's
    const unsigned char *icon = nullptr;                     // Icon: the bytes of an ICO file
    std::size_t iconSize = 0;
};
struct DialogSpec {
    std::wstring title;
    bool titled = false, systemMenu = false;
    int x = 0, y = 0;   // the outer window's upper-left corner on the screen
    int cx = 0, cy = 0; // the client area's size
    void *font = nullptr;
    std::vector<ControlSpec> controls; // in tab order
};
// The in-memory dialog template (DLGTEMPLATE and its items, each aligned to
// four bytes) for `spec`; positions in it are only provisional, the dialog
// places its controls in pixels when it is made.
std::vector<unsigned char> BuildDialogTemplate(const DialogSpec &spec);
// Makes the dialog, hidden, owned by `owner` (may be null), its controls
// placed and given their fonts; null when Windows refuses the template.
Native CreateDialogFrom(const DialogSpec &spec, Native owner);
// The control of a dialog by id (GetDlgItem).
Native ControlOf(Native dialog, unsigned id);

// ---- list boxes ------------------------------------------------------------------
// The text of row `row` of a virtual list, from the list store: implemented
// on the contract's side; false when there is no such row.
bool OnRowText(Native list, long row, std::wstring &text);
// A virtual list's number of rows (LB_SETCOUNT); false when the list box
// refuses it (no room).
bool ListSetCount(Native list, std::size_t count);
// A list of strings: insert, delete, empty.
bool ListInsert(Native list, std::size_t at, const std::wstring &text);
void ListDelete(Native list, std::size_t at);
void ListReset(Native list);
// The selected row, -1 for none; selecting -1 clears the selection.
long ListSelection(Native list);
void ListSelect(Native list, long row);
// The row with the keyboard cursor, the top row shown, and showing a row
// at the top.
long ListCaret(Native list);
long ListTop(Native list);
void ListSetTop(Native list, long row);
// The rows a list box holds (LB_GETCOUNT), and a string list's row text.
std::size_t ListCount(Native list);
std::wstring ListText(Native list, std::size_t row);
// Repaints the rows (after a change the list box cannot see).
void ListRepaint(Native list);
// The width a horizontal scroll bar must reach, in pixels.
void ListSetExtent(Native list, int pixels);
// The width of a text in a font, in pixels.
int TextWidth(void *font, const std::wstring &text);
// Entry fields: the most characters (EM_LIMITTEXT), the selection, whether
// read-only.
void EditSetLimit(Native edit, int characters);
void EditSelect(Native edit, int from, int to);
void EditSetReadOnly(Native edit, bool readOnly);
bool EditReadOnly(Native edit);

// ---- frames and menus ---------------------------------------------------------------
// The common controls (InitCommonControlsEx), once.
void InitialiseCommonControls();
// The font a window uses (WM_GETFONT).
void *FontOfWindow(Native w);
// A child window's rectangle in its parent's client area.
void ChildRect(Native w, int &x, int &y, int &cx, int &cy);
// A frame (hidden) and its client filling it: a title bar, system menu and
// minimise button as asked, a fixed border; the outer rectangle given.
Native CreateFrame(const std::wstring &title, bool titleBar, bool systemMenu, bool minimise, int x, int y,
                   int cx, int cy, Native *client);
// A native menu's items, rebuilt whole from these.
struct MenuEntry {
    unsigned id = 0;
    std::wstring text; // with "&" mnemonics
    bool separator = false, disabled = false, checked = false;
    void *submenu = nullptr;   // a native pull-down
    bool ampersandKey = false; // chosen by typing "&" (shown as "&&")
};
void *CreateMenuBar();
void *CreatePullDown();
void FillMenu(void *menu, const std::vector<MenuEntry> &entries);
void DestroyMenu(void *menu);
// Gives a frame its action bar.
void SetMenuBar(Native frame, void *bar);
// The system menu of a top-level window: Windows' own items, then `added`
// (the program's items: ids below 0xF000).
void FillSystemMenu(Native top, const std::vector<MenuEntry> &added);
// Opens the system menu of a top-level window at its upper-left corner.
void PopupSystemMenu(Native top);

} // namespace wn
