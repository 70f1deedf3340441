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
    Wake,          // a posted message waits
    Close,         // the title bar's close, Alt+F4
    Activate,      // a = 1 activated, 0 deactivated
    Command,       // a menu item or accelerator: a = id, b = 1 system menu, 2 accelerator
    InitMenu,      // a pull-down opens: a = the native menu
    Minimised,     // a = 1 minimised, 0 restored
    Paint,         // a client paints: a = the device context
    Clicked,       // a push button was pressed
    Changed,       // an entry field's text changed
    FocusIn,       // a control took the focus
    FocusOut,      // a control lost it
    Selected,      // a list box's selection changed
    Entered,       // a list box item was double-clicked
    DrawItem,      // an owner-drawn list row: a = the device context, b = &DrawItemArgs
    DpiChanged,    // a = the new dots per inch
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
int MessageBox(Native owner, const std::wstring &text, const std::wstring &caption, BoxIcon icon,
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
void FillRect(void *dc, int left, int top, int right, int bottom, Rgb colour);
void DrawText(void *dc, int x, int baseline, const std::wstring &text, Rgb colour, void *font);
void DrawBits(void *dc, const unsigned char *rows, int width, int height, int stride, int left, int top,
              int cx, int cy, Rgb fore, Rgb back);
// The system's colours: window background, window text, dialog face.
Rgb WindowColour();
Rgb TextColour();
Rgb FaceColour();

} // namespace wn
