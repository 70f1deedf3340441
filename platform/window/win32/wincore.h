// Inside the window layer's Win32 backend: the table of live windows,
// message delivery, the posted queue and nested loops, text and dialog
// units, and the hooks the GUI test driver uses. It speaks the window
// contract (pm.h) and never includes the Windows headers, whose HWND, BOOL,
// ULONG and WM_* clash with the contract's: a native window crosses it as an
// opaque `void *` (a Windows HWND), and what must be done to one is asked of
// the Windows side through wnative.h.
//
// A HWND is (generation << 16) | slot, as in the Qt backend. A slot is
// reused only with a new generation, so a handle kept after its window ended
// finds nothing: sent messages answer 0, posted ones are refused or dropped
// on delivery.
//
// Seams for the parts written beside this backend:
//   the help window (pmhelp on Win32; it replaces helppending.cpp) makes its
//     instance with PmCreateObjectWindow, hears F1 through
//     PmSetHelpKeyHandler, makes its native window in a w*.cpp file of its
//     own (wwin.h) and gives it a record of kind Help (CreateWindowRecord):
//     its close box then posts it WM_CLOSE and activation sends WM_ACTIVATE,
//     as for a dialog. It gives the focus back with ReturnFocus;
//   the test driver's Win32 part works through Hooks(), Find/NativeOf,
//     Pump, ListItemText/ListItemCount, LocateMenuItem and ChooseMenuItem,
//     and acts as a user through wnative.h (PostKey, PostCharacter, OnKey).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/pminternal.h"

namespace pm
{

// Help: the help window's record (the help manager's own kind).
enum class WindowKind { Object, Frame, Client, Dialog, Static, Entry, ListBox, Button, Menu, Help };

// Data of one kind of window (dialog state, menu items, list store ...).
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct WindowRecord {
    WindowKind kind = WindowKind::Object;
    USHORT generation = 0;
    bool live = false;
    HWND self = NULLHANDLE;
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    ULONG id = 0;
    ULONG style = 0;
    PFNWP proc = nullptr;
    void *native = nullptr; // the Windows HWND behind it; null for object and menu windows
    std::string text;       // code page 437, for windows whose text lives here
    std::vector<HWND> children;
    std::unique_ptr<WindowExtra> extra;
};

// ---- the window table -------------------------------------------------------
// Makes a live window record and returns its handle; `native` (may be null)
// is entered so that its events find their window.
HWND CreateWindowRecord(WindowKind kind, HWND parent, HWND owner, ULONG id, ULONG style, PFNWP proc,
                        void *native);
// Enters (or, with null, forgets) the native window of a live record.
void SetNative(HWND hwnd, void *native);
// The record of a live window, null for a stale or pseudo handle.
WindowRecord *Find(HWND hwnd);
template <typename T> T *ExtraOf(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? dynamic_cast<T *>(r->extra.get()) : nullptr;
}
void *NativeOf(HWND hwnd);
// The window a native window belongs to: itself or its nearest native
// ancestor with a record; NULLHANDLE when none.
HWND HandleOfNative(void *native);
// The frame or dialog a window lies in (itself for one).
HWND TopLevelOf(HWND hwnd);
// WM_DESTROY to the window, then its children; then the handles end and
// the native windows go (the top one with its native children).
void DestroyWindowTree(HWND hwnd);
// The number of live window records (for tests: every window that ends
// gives its record back).
std::size_t LiveWindowCount();

// ---- messages -------------------------------------------------------------------
// Calls the window's procedure (the test hook sees it first).
MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Delivers the oldest posted message other than WM_QUIT; false when none.
bool DeliverOnePosted();
bool HasPostedMessages();
// While one lives, posted messages are delivered from the native loop that
// runs rather than left for WinGetMsg: every nested loop (dialogs, message
// boxes) holds one.
class NestedLoopScope
{
  public:
    NestedLoopScope();
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope &) = delete;
    NestedLoopScope &operator=(const NestedLoopScope &) = delete;

  private:
    bool saved;
};
// While one lives, posted messages stay in the queue, as they do while
// WinGetMsg waits; when it ends their delivery is woken again. The modal
// wait for a child program holds one.
class PostedMessagesHeld
{
  public:
    PostedMessagesHeld();
    ~PostedMessagesHeld();
    PostedMessagesHeld(const PostedMessagesHeld &) = delete;
    PostedMessagesHeld &operator=(const PostedMessagesHeld &) = delete;

  private:
    bool saved;
};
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
// Copies at most max - 1 bytes and a NUL into buffer (max >= 1); returns
// the number of bytes copied.
LONG CopyOut(std::string_view text, LONG max, char *buffer);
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
// Posts WM_COMMAND `id` from `source` (CMDSRC_*) to `target`.
void PostCommand(HWND target, USHORT id, USHORT source);
// Hands F1 pressed in a frame or dialog to the help code.
void HelpKeyPressed(HWND frameOrDialog);
// Item `index` of a list box, whatever the list's length (the messages
// carry 16-bit indexes); false when there is no such item.
bool ListItemText(HWND list, std::size_t index, std::string &text);
// The number of items of a list box (LM_QUERYITEMCOUNT without its 16 bits).
std::size_t ListItemCount(HWND list);
// The menu window that holds item `id` in the action bar or system menu of
// a frame or dialog.
bool LocateMenuItem(HWND top, USHORT id, HWND &holder);
bool IsActionBar(HWND menu);
// The system menu's pull-down of a frame or dialog, NULLHANDLE when none.
HWND SystemPullDown(HWND top);
// Chooses menu item `id` of a menu window as a click on it would (after
// WM_INITMENU to its owner, as when its pull-down opens).
void ChooseMenuItem(HWND menu, USHORT id);
// Opens the system menu of a frame or dialog (Alt+Space), as a pop-up.
void ShowSystemMenu(HWND frameOrDialog);

// ---- hooks for the GUI test driver ----------------------------------------------------
// The test controls of this backend: each is inert (empty, zero) until the
// test driver sets it, and the program behaves the same with Wine's null
// graphics driver as on a display while they are.
struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    ULONG style;
};

struct TestHooks {
    std::function<void(HWND, ULONG, MPARAM, MPARAM)> messageHook;
    LONG screenCx = 0; // 0: the real screen
    LONG screenCy = 0;
    int alarms = 0;
    int invalidations = 0; // WinInvalidateRegion/Rect calls on live windows
    LONG pointer = SPTR_ARROW;
    // Called by WinDlgBox once the dialog is shown and active, inside its loop.
    std::function<void(HWND)> dialogShown;
    // Called when a dialog's loop begins to wait; returns the time in ms
    // after which the dialog is ended as abandoned (0: never).
    std::function<int()> dialogTimeout;
    std::function<void(HWND, const std::string &)> dialogAbandoned;
    // Answers a message box in the user's place (MBID_*) when set: no box
    // is shown.
    std::function<ULONG(const MessageBoxCall &)> messageBox;
};
TestHooks &Hooks();

} // namespace pm

// Calls `handler` with the frame or dialog in which F1 was pressed (null:
// F1 does nothing). The help manager sets it.
void PmSetHelpKeyHandler(void (*handler)(HWND activeFrame));

// A window with no face of its own whose messages go to `proc`; ended with
// WinDestroyWindow (which sends it WM_DESTROY).
HWND PmCreateObjectWindow(PFNWP proc, ULONG id);
