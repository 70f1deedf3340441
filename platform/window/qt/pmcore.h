// Inside the window layer: the table of live windows, message delivery,
// text and coordinate conversion, and the hooks the GUI test driver uses.
// Only the Qt backend (platform/window/qt), its tests and the test driver's Qt
// part include this header (it names Qt types).
//
// A HWND is (generation << 16) | slot. A slot is reused only with a new
// generation, so a handle kept after its window ended finds nothing: sent
// messages answer 0, posted ones are refused or dropped on delivery.
#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/pminternal.h"

namespace pm
{

enum class WindowKind { Object, Frame, Client, Dialog, Static, Entry, ListBox, Button, Menu };

// Data of one kind of window (dialog state, menu items ...).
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
    QPointer<QWidget> widget;
    std::string text; // code page 437, for windows whose text lives here
    std::vector<HWND> children;
    std::unique_ptr<WindowExtra> extra;
};

// ---- the window table -------------------------------------------------------
// Makes a live window record and returns its handle; `widget` (may be null)
// is tagged with the handle so that events can find their window.
HWND CreateWindowRecord(WindowKind kind, HWND parent, HWND owner, ULONG id, ULONG style, PFNWP proc,
                        QWidget *widget);
// The record of a live window, null for a stale or pseudo handle.
WindowRecord *Find(HWND hwnd);
template <typename T> T *ExtraOf(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? dynamic_cast<T *>(r->extra.get()) : nullptr;
}
QWidget *WidgetOf(HWND hwnd);
// The window a widget belongs to: the widget itself or its nearest tagged
// ancestor; NULLHANDLE when none.
HWND HandleOfWidget(const QWidget *widget);
// WM_DESTROY to the window, then its children; then the handles end and
// the widgets go. `now`: the top widget is deleted before the call returns
// (only where none of its event handlers can be running, as at the end of
// WinDlgBox); otherwise it is deleted later, from the event loop.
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
// While one lives, posted messages are delivered by Qt's event processing
// rather than left for WinGetMsg: every nested loop (dialogs, message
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
// Creates the QApplication when there is none (programs), once.
void EnsureApplication();

// ---- text -------------------------------------------------------------------------
QString ToQString(std::string_view cp437);
QString ToQString(const char *cp437); // null gives ""
// Characters code page 437 lacks are left out.
std::string FromQString(const QString &text);
// Copies at most max - 1 bytes and a NUL into buffer (max >= 1); returns
// the number of bytes copied.
LONG CopyOut(std::string_view text, LONG max, char *buffer);
// Menu and button text: "~x" marks the mnemonic, Qt wants "&x".
QString MnemonicText(const char *cp437);

// ---- screen and coordinates ------------------------------------------------------
// The screen size the program sees (SV_CXSCREEN, SV_CYSCREEN).
QSize ScreenSize();
// Converts between the platform's lower-left origin and Qt's upper-left for
// a top-level window of height h.
QPoint TopLevelToQt(LONG x, LONG y, int height);
void TopLevelFromQt(QPoint topLeft, int height, LONG &x, LONG &y);
// Dialog units in pixels. As the old platform's dialog font grew with the
// display's resolution class, they grow with the screen class (the screen
// width the program sees), so that the widest template (401 units) fits the
// narrowest screen of its class and wider screens get wider dialogs:
//   screen          x unit   y unit   401 x-units
//   below 800        1.58     1.80     634 pels
//   800 to 1023      1.96     2.20     786 pels
//   1024 and more    2.44     2.75     978 pels
// The dialog font, which every dialog's controls use unless their template
// names another, is the application font's family at the largest pixel size
// whose average character is no wider than 4 x-units and whose line is no
// higher than 8 y-units (12, 15 and 18 pels with DejaVu Sans): x is a
// quarter of its average character width and y an eighth of its height, at
// most, as on the old platform.
double DialogUnitX();
double DialogUnitY();
QFont DialogFont();

// ---- focus and activation --------------------------------------------------------
// The frame or dialog a widget lies in.
HWND TopLevelHandle(const QWidget *widget);
// Brings a top-level window to the front and makes it the active window
// now (window managers, and the offscreen platform, do it in their own time).
void ActivateWindow(QWidget *window);
// Gives the focus back once a window has closed: to `previous` (the window
// that was active when it opened), else to `fallback`, else to the modal
// dialog now running; a window that is hidden or disabled cannot take it.
// Without this the window system leaves the focus nowhere (an X server
// without a window manager gives it to the root window).
void ReturnFocus(QWidget *previous, QWidget *fallback);

// ---- hooks for the GUI test driver ----------------------------------------------------
// The test controls of this backend: each is inert (empty, zero) until the
// test driver sets it, and the program behaves the same under every Qt
// platform plugin while they are.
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
    // Answers a message box in the user's place (MBID_*) when set: the box
    // is shown and hidden again without a loop of its own.
    std::function<ULONG(const MessageBoxCall &)> messageBox;
};
TestHooks &Hooks();

} // namespace pm
