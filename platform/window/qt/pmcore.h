// Inside the window layer: what the Qt backend adds to the window table
// (pmtable.h): a window's widget, text and coordinate conversion, focus.
// Only the Qt backend (platform/window/qt), its tests and the test driver's Qt
// part include this header (it names Qt types).
#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/window/backend.h"
#include "platform/window/pmtable.h"

namespace pm
{

// ---- widgets ------------------------------------------------------------------------
// A record's native window is its widget (CreateWindowRecord's `native`):
// tagged with the handle so that events can find their window, and
// forgotten should Qt delete it first.
QWidget *WidgetOf(HWND hwnd);
QWidget *WidgetOf(const WindowRecord *r);
// The window a widget belongs to: the widget itself or its nearest tagged
// ancestor; NULLHANDLE when none.
HWND HandleOfWidget(const QWidget *widget);
// DestroyWindowTree's `now`: the top widget is deleted before the call
// returns (only where none of its event handlers can be running, as at the
// end of WinDlgBox); otherwise it is deleted later, from the event loop.
// Posted messages are delivered by Qt's event processing (a QEvent posted
// to a dispatcher object wakes it).
// Creates the QApplication when there is none (programs), once.
void EnsureApplication();

// ---- text -------------------------------------------------------------------------
QString ToQString(std::string_view cp437);
QString ToQString(const char *cp437); // null gives ""
// Characters code page 437 lacks are left out.
std::string FromQString(const QString &text);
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

} // namespace pm
