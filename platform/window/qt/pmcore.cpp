// The window table, message delivery and the anchor-block calls.
//
// Sent messages call the procedure at once. Posted messages wait in one
// queue of our own; each post also posts a QEvent to a dispatcher object,
// so whatever Qt event loop is running wakes up without polling. The
// dispatcher delivers the oldest message, except while the program's own
// WinGetMsg is the innermost loop: then the message is left for WinGetMsg
// to return, and the program dispatches it. WM_QUIT is only ever returned
// by WinGetMsg, never delivered.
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
#include <cstring>
#include <deque>

#include "platform/system/cp437.h"
#include "platform/window/qt/pmwait.h"

namespace pm
{
namespace
{

std::vector<WindowRecord> &Table()
{
    static std::vector<WindowRecord> table(1); // slot 0 is never used
    return table;
}
std::vector<std::size_t> freeSlots;

const char *const handleProperty = "pmHwnd";

std::deque<QMSG> postedQueue;
// True while WinGetMsg waits and no nested loop runs inside it.
bool getMsgIsInnermost = false;
bool applicationOwned = false;

const QEvent::Type postedEventType = static_cast<QEvent::Type>(QEvent::User + 437);

class Dispatcher : public QObject
{
  public:
    bool event(QEvent *e) override
    {
        if (e->type() != postedEventType)
            return QObject::event(e);
        if (!getMsgIsInnermost)
            DeliverOnePosted();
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

std::size_t SlotOf(HWND hwnd)
{
    return hwnd & 0xFFFFu;
}

} // namespace

TestHooks &Hooks()
{
    static TestHooks hooks;
    return hooks;
}

HWND CreateWindowRecord(WindowKind kind, HWND parent, HWND owner, ULONG id, ULONG style, PFNWP proc,
                        QWidget *widget)
{
    auto &table = Table();
    std::size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = table.size();
        table.emplace_back();
    }
    WindowRecord &r = table[slot];
    r.generation = static_cast<USHORT>(r.generation + 1);
    if (r.generation == 0)
        r.generation = 1;
    r.live = true;
    r.kind = kind;
    r.self = (static_cast<HWND>(r.generation) << 16) | static_cast<HWND>(slot);
    r.parent = parent;
    r.owner = owner;
    r.id = id;
    r.style = style;
    r.proc = proc;
    r.widget = widget;
    r.text.clear();
    r.children.clear();
    r.extra.reset();
    if (widget)
        widget->setProperty(handleProperty, QVariant::fromValue<uint>(r.self));
    if (WindowRecord *p = Find(parent))
        p->children.push_back(r.self);
    return r.self;
}

WindowRecord *Find(HWND hwnd)
{
    std::size_t slot = SlotOf(hwnd);
    auto &table = Table();
    if (slot == 0 || slot >= table.size())
        return nullptr;
    WindowRecord &r = table[slot];
    if (!r.live || r.self != hwnd)
        return nullptr;
    return &r;
}

QWidget *WidgetOf(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? r->widget.data() : nullptr;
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
    HWND h = HandleOfWidget(widget);
    while (WindowRecord *r = Find(h)) {
        if (r->kind == WindowKind::Frame || r->kind == WindowKind::Dialog)
            return h;
        h = r->parent;
    }
    return NULLHANDLE;
}

std::size_t LiveWindowCount()
{
    const auto &table = Table();
    return static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const WindowRecord &r) { return r.live; }));
}

void DestroyWindowTree(HWND hwnd, bool now)
{
    if (!Find(hwnd))
        return;
    Deliver(hwnd, WM_DESTROY, nullptr, nullptr);
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    std::vector<HWND> children = r->children;
    for (HWND child : children)
        DestroyWindowTree(child, false);
    r = Find(hwnd);
    if (!r)
        return;
    if (WindowRecord *p = Find(r->parent)) {
        auto &c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    QPointer<QWidget> widget = r->widget;
    // A widget whose parent widget goes too is deleted with it.
    bool parentGoes = widget && widget->parentWidget() && !Find(r->parent);
    r->live = false;
    r->widget = nullptr;
    r->children.clear();
    std::unique_ptr<WindowExtra> extra = std::move(r->extra);
    freeSlots.push_back(SlotOf(hwnd));
    extra.reset();
    if (widget && !parentGoes) {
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
    }
}

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return nullptr;
    PFNWP proc = r->proc;
    if (Hooks().messageHook)
        Hooks().messageHook(hwnd, msg, mp1, mp2);
    return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
}

bool HasPostedMessages()
{
    return std::any_of(postedQueue.begin(), postedQueue.end(),
                       [](const QMSG &m) { return m.msg != WM_QUIT; });
}

bool DeliverOnePosted()
{
    auto it =
        std::find_if(postedQueue.begin(), postedQueue.end(), [](const QMSG &m) { return m.msg != WM_QUIT; });
    if (it == postedQueue.end())
        return false;
    QMSG m = *it;
    postedQueue.erase(it);
    Deliver(m.hwnd, m.msg, m.mp1, m.mp2);
    return true;
}

NestedLoopScope::NestedLoopScope() : saved(getMsgIsInnermost)
{
    getMsgIsInnermost = false;
}

NestedLoopScope::~NestedLoopScope()
{
    getMsgIsInnermost = saved;
}

PostedMessagesHeld::PostedMessagesHeld() : saved(getMsgIsInnermost)
{
    getMsgIsInnermost = true;
}

PostedMessagesHeld::~PostedMessagesHeld()
{
    getMsgIsInnermost = saved;
    // The wake-ups of the messages held were used up meanwhile.
    if (!saved)
        for (std::size_t n = postedQueue.size(); n > 0; --n)
            QCoreApplication::postEvent(TheDispatcher(), new QEvent(postedEventType));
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
    new QApplication(argc, argv);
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

LONG CopyOut(std::string_view text, LONG max, char *buffer)
{
    if (max <= 0 || !buffer)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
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

BOOL WinDestroyMsgQueue(HMQ)
{
    postedQueue.clear();
    return TRUE;
}

// ---- messages -------------------------------------------------------------------------

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return Deliver(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // NULLHANDLE posts to the queue itself (WM_QUIT); any other handle must
    // name a live window.
    if (hwnd != NULLHANDLE && !Find(hwnd))
        return FALSE;
    EnsureApplication();
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    postedQueue.push_back(m);
    QCoreApplication::postEvent(TheDispatcher(), new QEvent(postedEventType));
    return TRUE;
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND, ULONG, ULONG)
{
    EnsureApplication();
    bool saved = getMsgIsInnermost;
    getMsgIsInnermost = true;
    for (;;) {
        if (!postedQueue.empty()) {
            *pqmsg = postedQueue.front();
            postedQueue.pop_front();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    getMsgIsInnermost = saved;
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (pqmsg->msg == WM_QUIT)
        return nullptr;
    return Deliver(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM)
{
    switch (msg) {
    case WM_CLOSE:
        // A window that does not handle its close ends the message loop.
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    default:
        return nullptr;
    }
}

// ---- window queries -------------------------------------------------------------------

BOOL WinIsWindow(HAB, HWND hwnd)
{
    return Find(hwnd) ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return NULLHANDLE;
    switch (cmd) {
    case QW_PARENT:
        return r->parent;
    case QW_OWNER:
        return r->owner;
    default:
        break;
    }
    WindowRecord *p = Find(r->parent);
    if (!p || p->children.empty())
        return NULLHANDLE;
    const auto &c = p->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    switch (cmd) {
    case QW_NEXT:
        return (it != c.end() && it + 1 != c.end()) ? *(it + 1) : NULLHANDLE;
    case QW_PREV:
        return (it != c.end() && it != c.begin()) ? *(it - 1) : NULLHANDLE;
    case QW_TOP:
        return c.front();
    case QW_BOTTOM:
        return c.back();
    default:
        return NULLHANDLE;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    WindowRecord *r = Find(hwndParent);
    if (!r)
        return NULLHANDLE;
    for (HWND child : r->children)
        if (WindowRecord *c = Find(child); c && c->id == id)
            return child;
    return NULLHANDLE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    WindowRecord *r = Find(hwnd);
    if (!r || index != QWS_ID)
        return 0;
    return static_cast<USHORT>(r->id);
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return FALSE;
    std::string text = pszText ? pszText : "";
    QWidget *w = r->widget;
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

namespace
{
std::string TextOf(WindowRecord *r)
{
    if (r->kind == WindowKind::Entry)
        if (auto *edit = qobject_cast<QLineEdit *>(r->widget.data()))
            return FromQString(edit->text());
    return r->text;
}
} // namespace

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return CopyOut("", cchBufferMax, pchBuffer);
    return CopyOut(TextOf(r), cchBufferMax, pchBuffer);
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? static_cast<LONG>(TextOf(r).size()) : 0;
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

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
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
    if (!r || !r->widget)
        return FALSE;
    const QString text = ToQString(pszText);
    r->widget->setAccessibleDescription(text);
    // A frame's client is what holds the focus: it says the same.
    if (r->kind == WindowKind::Frame)
        if (QWidget *client = WidgetOf(WinWindowFromID(hwnd, FID_CLIENT))) {
            client->setAccessibleDescription(text);
            SetStatusLine(client, text);
        }
    return TRUE;
}

BOOL WinInvalidateRegion(HWND hwnd, HRGN, BOOL)
{
    QWidget *w = WidgetOf(hwnd);
    if (!w)
        return FALSE;
    ++Hooks().invalidations;
    w->update();
    return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren)
{
    QWidget *w = WidgetOf(hwnd);
    if (!w)
        return FALSE;
    if (!prcl)
        return WinInvalidateRegion(hwnd, NULLHANDLE, fIncludeChildren);
    ++Hooks().invalidations;
    int h = w->height();
    w->update(QRect(QPoint(prcl->xLeft, h - prcl->yTop), QPoint(prcl->xRight - 1, h - prcl->yBottom - 1)));
    return TRUE;
}
