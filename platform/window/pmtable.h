// Inside the window layer: the table of live windows, message delivery, the
// posted queue and the hooks the GUI test driver uses, the same for every
// backend. What a backend gives the table is in backend.h; a backend's core
// header (qt/pmcore.h, win32/wincore.h) includes that and adds what its
// toolkit needs; no toolkit type appears here.
//
// A HWND is (generation << 16) | slot. A slot is reused only with a new
// generation, so a handle kept after its window ended finds nothing: sent
// messages answer 0, posted ones are refused or dropped on delivery.
//
// Sent messages call the procedure at once. Posted messages wait in one
// queue of our own; each post also wakes the backend's native loop, so
// whatever loop runs wakes without polling. The wake-up delivers the oldest
// message, except while the program's own WinGetMsg is the innermost loop:
// then the message is left for WinGetMsg to return, and the program
// dispatches it. WM_QUIT is only ever returned by WinGetMsg, never
// delivered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/pminternal.h"

namespace pm
{

// Help: the help window's record (the help manager's own kind; only the
// backends whose help window is a window of the table make one).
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
    // The toolkit's window behind it (a QWidget, a Windows HWND), entered
    // by the backend's SetNative; null for object and menu windows.
    void *native = nullptr;
    std::string text; // code page 437, for windows whose text lives here
    std::vector<HWND> children;
    std::unique_ptr<WindowExtra> extra;
};

// ---- the window table -------------------------------------------------------
// Makes a live window record and returns its handle; `native` (may be null)
// is entered with SetNative so that its events find their window.
HWND CreateWindowRecord(WindowKind kind, HWND parent, HWND owner, ULONG id, ULONG style, PFNWP proc,
                        void *native);
// The record of a live window, null for a stale or pseudo handle.
WindowRecord *Find(HWND hwnd);
template <typename T> T *ExtraOf(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? dynamic_cast<T *>(r->extra.get()) : nullptr;
}
// The frame or dialog (or help window) a window lies in (itself for one).
HWND TopLevelOf(HWND hwnd);
// WM_DESTROY to the window, then its children; then the handles end and
// the native windows go, as the backend's ReleaseNative says (`now` is the
// backend's to read for the top window).
void DestroyWindowTree(HWND hwnd, bool now = false);
// The number of live window records (for tests: every window that ends
// gives its record back).
std::size_t LiveWindowCount();

// ---- messages -------------------------------------------------------------------
// Calls the window's procedure (the test hook sees it first).
MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Delivers the oldest posted message other than WM_QUIT; false when none.
bool DeliverOnePosted();
bool HasPostedMessages();
// What the backend's wake-up of its native loop does: one posted message,
// unless WinGetMsg takes them.
void WakeUp();
// While one lives, posted messages are delivered by the native loop that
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
// WinGetMsg waits; when it ends, their delivery is woken again. A modal
// wait for a child program holds one, so nothing the program posted runs
// in the middle of the command that waits.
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
// Posts WM_COMMAND `id` from `source` (CMDSRC_*) to `target`.
void PostCommand(HWND target, USHORT id, USHORT source);
// Hands F1 pressed in a frame or dialog to the help code (the handler of
// PmSetHelpKeyHandler); false when none is set.
bool HelpKeyPressed(HWND frameOrDialog);

// ---- text -------------------------------------------------------------------------
// Copies at most max - 1 bytes and a NUL into buffer (max >= 1); returns
// the number of bytes copied.
LONG CopyOut(std::string_view text, LONG max, char *buffer);

// ---- hooks for the GUI test driver ----------------------------------------------------
// The test controls of the window layer: each is inert (empty, zero) until
// the test driver sets it, and the program behaves the same on every
// display (Qt's offscreen platform, Wine's null graphics driver) while they
// are.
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
    // Answers a message box in the user's place (MBID_*) when set (the Qt
    // backend shows the box and hides it again without a loop of its own,
    // the Win32 backend shows none).
    std::function<ULONG(const MessageBoxCall &)> messageBox;
};
TestHooks &Hooks();
} // namespace pm

// The frame or dialog in which F1 was pressed goes to `handler` (null: F1
// does nothing); the help manager sets it.
void PmSetHelpKeyHandler(void (*handler)(HWND activeFrame));
// A window with no face of its own whose messages go to `proc`; ended with
// WinDestroyWindow (which sends it WM_DESTROY).
HWND PmCreateObjectWindow(PFNWP proc, ULONG id);
