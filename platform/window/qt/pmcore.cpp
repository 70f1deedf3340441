// What the Qt backend adds to the window table (pmtable.cpp): widgets as
// the records' native windows, the wake-up of Qt's event loop, texts,
// coordinates and the anchor-block calls.
//
// Each post to the queue posts a QEvent to a dispatcher object, so
// whatever Qt event loop is running wakes up and delivers it (WakeUp).
#include "platform/window/qt/pmcore.h"

#include "platform/window/pmres.h"
#include "platform/window/qt/pmaccess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/system/cp437.h"
#include "platform/system/dos.h"
#include "platform/window/qt/pmwait.h"

namespace pm
{
namespace
{

const char *const handleProperty = "pmHwnd";

bool applicationOwned = false;

const QEvent::Type postedEventType = static_cast<QEvent::Type>(QEvent::User + 437);

class Dispatcher : public QObject
{
  public:
    bool event(QEvent *e) override
    {
        if (e->type() != postedEventType)
            return QObject::event(e);
        WakeUp();
        return true;
    }
};

Dispatcher *TheDispatcher()
{
    static Dispatcher *dispatcher = nullptr;
    if (!dispatcher)
        dispatcher = new Dispatcher;
    return dispatcher;
}

} // namespace

void SetNative(HWND hwnd, void *native)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    auto *widget = static_cast<QWidget *>(native);
    r->native = widget;
    if (!widget)
        return;
    widget->setProperty(handleProperty, QVariant::fromValue<uint>(hwnd));
    // A widget Qt deletes while its window lives leaves the record without one.
    QObject::connect(widget, &QObject::destroyed, [hwnd, widget] {
        if (WindowRecord *live = Find(hwnd); live && live->native == widget)
            live->native = nullptr;
    });
}

QWidget *WidgetOf(const WindowRecord *r)
{
    return r ? static_cast<QWidget *>(r->native) : nullptr;
}

QWidget *WidgetOf(HWND hwnd)
{
    return WidgetOf(Find(hwnd));
}

HWND HandleOfWidget(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(handleProperty);
        if (v.isValid()) {
            HWND h = v.value<uint>();
            if (Find(h))
                return h;
        }
    }
    return NULLHANDLE;
}

HWND TopLevelHandle(const QWidget *widget)
{
    return TopLevelOf(HandleOfWidget(widget));
}

std::function<void()> ReleaseNative(WindowRecord &r, bool now)
{
    QPointer<QWidget> widget = WidgetOf(&r);
    // A widget whose parent widget goes too is deleted with it.
    bool parentGoes = widget && widget->parentWidget() && !Find(r.parent);
    if (!widget || parentGoes)
        return nullptr;
    return [widget, now] {
        if (!widget)
            return;
        widget->setProperty(handleProperty, QVariant());
        widget->hide();
        // A widget may be in one of its own event handlers when its window
        // ends, so it is normally deleted from the event loop. The program's
        // own message loop (WinGetMsg) is not one of Qt's event loops, and
        // Qt runs such deferred deletions only when a loop it knows of ends:
        // whoever knows that no handler runs deletes it at once.
        if (now)
            delete widget.data();
        else
            widget->deleteLater();
    };
}

void EnsureLoop()
{
    EnsureApplication();
}

void WakeLoop()
{
    QCoreApplication::postEvent(TheDispatcher(), new QEvent(postedEventType));
}

bool WaitNative()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return true;
}

// On a Wayland session the program runs through XWayland, Qt's xcb
// platform: a Wayland client may neither place nor activate its own
// windows, and the main window and every dialog centre themselves on the
// screen and take the focus when they open. Wayland itself stays the
// fallback for a session without XWayland. A platform the user names in
// QT_QPA_PLATFORM is left alone, and so is every other session.
static bool RunThroughXWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// Whether an X server takes a connection, asked through the X library Qt's
// own xcb platform uses, loaded only for the question (no X library is
// linked into the program for it). Without that library Qt's xcb platform
// cannot run either; Qt then says so itself.
static bool XServerAnswers(std::string *why)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *why = "DISPLAY is not set";
        return false;
    }
    HMODULE xcb = NULLHANDLE;
    if (DosLoadModule(nullptr, 0, "libxcb.so.1", &xcb) != NO_ERROR)
        return true;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    PFN connectProc = nullptr, hasErrorProc = nullptr, disconnectProc = nullptr;
    bool answers = true;
    if (DosQueryProcAddr(xcb, 0, "xcb_connect", &connectProc) == NO_ERROR &&
        DosQueryProcAddr(xcb, 0, "xcb_connection_has_error", &hasErrorProc) == NO_ERROR &&
        DosQueryProcAddr(xcb, 0, "xcb_disconnect", &disconnectProc) == NO_ERROR) {
        auto connect = reinterpret_cast<Connect>(connectProc);
        auto hasError = reinterpret_cast<HasError>(hasErrorProc);
        auto disconnect = reinterpret_cast<Disconnect>(disconnectProc);
        void *connection = connect(nullptr, nullptr);
        answers = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    DosFreeModule(xcb);
    if (!answers)
        *why =
            "the X display " + display.toStdString() + " cannot be opened: no X server there, or it refused";
    return answers;
}

// Whether a Wayland compositor's socket is where Qt's wayland platform
// looks for it.
static bool WaylandSocketThere(std::string *why)
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            *why = "XDG_RUNTIME_DIR is not set, so there is no Wayland display";
            return false;
        }
        name = runtime + '/' + name;
    }
    // The socket itself, or a link to it (Qt then says what it finds).
    ULONG kind = PATH_MISSING;
    if (DosQueryPathKind(name.constData(), &kind) == NO_ERROR && (kind == PATH_OTHER || kind == PATH_LINK))
        return true;
    *why = "the Wayland display " + name.toStdString() + " is not there";
    return false;
}

static QtMessageHandler startPreviousHandler = nullptr;

static void StartFailureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const QByteArray first = message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit();
        std::fprintf(stderr, "tallivar: the windows cannot start: %s\n", first.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (startPreviousHandler)
        startPreviousHandler(type, context, message);
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life.
    static char name[] = "tallivar";
    static char platformOption[] = "-platform";
    static char xwaylandFirst[] = "xcb;wayland";
    static char *argv[] = {name, nullptr, nullptr, nullptr};
    static int argc = 1;
    if (RunThroughXWayland()) {
        argv[1] = platformOption;
        argv[2] = xwaylandFirst;
        argc = 3;
    }
    // Should Qt still find no platform to start (PmQueryDisplay said there
    // was one), it ends the process with qFatal, that is with an abort and
    // a core: the program ends instead, with one line saying why.
    startPreviousHandler = qInstallMessageHandler(StartFailureHandler);
    new QApplication(argc, argv);
    qInstallMessageHandler(startPreviousHandler);
    applicationOwned = true;
}

void ActivateWindow(QWidget *window)
{
    // The offscreen platform keeps no stacking order (and says so).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

void ReturnFocus(QWidget *previous, QWidget *fallback)
{
    for (QWidget *w : {previous, fallback, QApplication::activeModalWidget()}) {
        if (w && w->window()->isVisible() && w->window()->isEnabled()) {
            ActivateWindow(w->window());
            return;
        }
    }
}

// ---- text -------------------------------------------------------------------------

QString ToQString(std::string_view cp437)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp437.size()));
    for (char c : cp437) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0)
            break;
        char32_t u = Cp437ToUnicode(b);
        out += QChar(static_cast<char16_t>(u)); // every glyph lies in the basic plane
    }
    return out;
}

QString ToQString(const char *cp437)
{
    return cp437 ? ToQString(std::string_view(cp437)) : QString();
}

std::string FromQString(const QString &text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        int b = UnicodeToCp437(c.unicode());
        if (b > 0)
            out += static_cast<char>(b);
    }
    return out;
}

QString MnemonicText(const char *cp437)
{
    QString out;
    if (!cp437)
        return out;
    for (const char *p = cp437; *p; ++p) {
        if (*p == '~' && p[1] != '\0') {
            ++p;
            // Qt can neither underline "&" nor take it as a mnemonic: the
            // text shows it plainly, and pull-downs do the rest (pmmenu.cpp).
            out += *p == '&' ? QStringLiteral("&&") : QStringLiteral("&") + ToQString(std::string_view(p, 1));
        } else if (*p == '&') {
            out += QStringLiteral("&&");
        } else {
            out += ToQString(std::string_view(p, 1));
        }
    }
    return out;
}

// ---- screen and coordinates ----------------------------------------------------------

QSize ScreenSize()
{
    const TestHooks &h = Hooks();
    if (h.screenCx > 0 && h.screenCy > 0)
        return QSize(h.screenCx, h.screenCy);
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QPoint TopLevelToQt(LONG x, LONG y, int height)
{
    return QPoint(x, ScreenSize().height() - (y + height));
}

void TopLevelFromQt(QPoint topLeft, int height, LONG &x, LONG &y)
{
    x = topLeft.x();
    y = ScreenSize().height() - (topLeft.y() + height);
}

double DialogUnitX()
{
    return DialogUnitsFor(ScreenSize().width()).x;
}

double DialogUnitY()
{
    return DialogUnitsFor(ScreenSize().width()).y;
}

QFont DialogFont()
{
    const DialogUnits c = DialogUnitsFor(ScreenSize().width());
    QFont font = QApplication::font();
    int pixels = 6;
    for (int size = pixels; size <= 48; ++size) {
        font.setPixelSize(size);
        const QFontMetricsF m(font);
        if (m.averageCharWidth() > 4 * c.x || m.height() > 8 * c.y)
            break;
        pixels = size;
    }
    font.setPixelSize(pixels);
    return font;
}

} // namespace pm

using namespace pm;

// ---- anchor block and queue -------------------------------------------------------

HAB WinInitialize(ULONG)
{
    EnsureApplication();
    TheDispatcher();
    InstallModalWait();
    return 1;
}

BOOL WinTerminate(HAB)
{
    // Widgets of ended windows go now, not at some later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB, LONG)
{
    EnsureApplication();
    TheDispatcher();
    return 1;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return FALSE;
    std::string text = pszText ? pszText : "";
    QWidget *w = WidgetOf(r);
    switch (r->kind) {
    case WindowKind::Entry:
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(ToQString(text));
            // A figure's cursor rests at its start, from where a screen
            // reader reads the whole line when the focus comes.
            // Its description says the figure whole: Orca reads a line of a
            // field without its last character.
            if (edit->isReadOnly()) {
                edit->home(false);
                edit->setAccessibleDescription(edit->text());
            }
        }
        return TRUE;
    case WindowKind::Static:
        r->text = text;
        if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            label->setText(ToQString(text));
        return TRUE;
    case WindowKind::Button:
        r->text = text;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(MnemonicText(text.c_str()));
        return TRUE;
    case WindowKind::Frame:
    case WindowKind::Dialog:
        r->text = text;
        if (w)
            w->setWindowTitle(ToQString(text));
        return TRUE;
    default:
        r->text = text;
        return TRUE;
    }
}

std::string pm::WindowText(const WindowRecord &r)
{
    if (r.kind == WindowKind::Entry)
        if (auto *edit = qobject_cast<QLineEdit *>(WidgetOf(&r)))
            return FromQString(edit->text());
    return r.text;
}

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    EnsureApplication();
    switch (iSysValue) {
    case SV_CXSCREEN:
        return ScreenSize().width();
    case SV_CYSCREEN:
        return ScreenSize().height();
    default:
        return 0;
    }
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    QWidget *w = WidgetOf(hwnd);
    if (!w)
        return FALSE;
    w->setEnabled(fEnable != FALSE);
    Deliver(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    QWidget *w = WidgetOf(hwnd);
    return w && w->isEnabled() ? TRUE : FALSE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    QWidget *w = WidgetOf(hwnd);
    return w && w->isVisible() ? TRUE : FALSE;
}

HWND WinQueryFocus(HWND)
{
    return HandleOfWidget(QApplication::focusWidget());
}

HWND WinQueryActiveWindow(HWND)
{
    return HandleOfWidget(QApplication::activeWindow());
}

BOOL PmSetWindowDescription(HWND hwnd, PCSZ pszText)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !WidgetOf(r))
        return FALSE;
    const QString text = ToQString(pszText);
    WidgetOf(r)->setAccessibleDescription(text);
    // A frame's client is what holds the focus: it says the same.
    if (r->kind == WindowKind::Frame)
        if (QWidget *client = WidgetOf(WinWindowFromID(hwnd, FID_CLIENT))) {
            client->setAccessibleDescription(text);
            SetStatusLine(client, text);
        }
    return TRUE;
}

void pm::Invalidate(WindowRecord &r, const RECTL *prcl)
{
    QWidget *w = WidgetOf(&r);
    if (!prcl) {
        w->update();
        return;
    }
    int h = w->height();
    w->update(QRect(QPoint(prcl->xLeft, h - prcl->yTop), QPoint(prcl->xRight - 1, h - prcl->yBottom - 1)));
}

BOOL PmQueryDisplay(PSZ pszWhy, ULONG cbWhy)
{
    if (pszWhy && cbWhy > 0)
        pszWhy[0] = '\0';
    // The platforms Qt will try, in order: the one the user named, or the
    // one EnsureApplication asks for.
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = RunThroughXWayland() ? "xcb;wayland" : "xcb";
    std::string why;
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArray name = entry.split(':').front().trimmed();
        if (name == "xcb") {
            if (XServerAnswers(&why))
                return TRUE;
        } else if (name.startsWith("wayland")) {
            if (WaylandSocketThere(&why))
                return TRUE;
        } else if (!name.isEmpty()) {
            // offscreen, vnc, eglfs ...: a platform the user chose, which
            // needs no display server or finds its own.
            return TRUE;
        }
    }
    if (why.empty())
        why = "DISPLAY is not set";
    if (pszWhy && cbWhy > 0)
        std::snprintf(pszWhy, cbWhy, "%s", why.c_str());
    return FALSE;
}
