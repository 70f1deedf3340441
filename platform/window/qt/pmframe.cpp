// Frames: WinRegisterClass, WinCreateStdWindow and the widgets behind a
// standard window.
//
// A frame is a fixed-size top-level widget: title bar, minimise button,
// the action bar of its menu template, and the client, a child widget
// whose paintEvent becomes WM_ERASEBACKGROUND and WM_PAINT for the class's
// procedure. Closing the frame from its title bar only posts WM_CLOSE to
// the client: the program decides whether to end.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <map>

#include "platform/window/pmclasses.h"
#include "platform/window/pmres.h"
#include "platform/window/qt/pmaccess.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmframe.h"
#include "platform/window/qt/pmgraphics.h"
#include "platform/window/qt/pmmenu.h"

namespace pm
{
namespace
{

// Builds a standard window out of Qt widgets and turns their paint, close, state and activation
// events into window messages. WinCreateStdWindow makes a FrameWidget with its window record, then
// a ClientWidget inside it, which gets a record only when there is a client class. Event handlers
// find their way back to the record through HandleOfWidget. Painting, minimising and activation
// are delivered at once, while closing is posted. The key filter sits on the application object,
// so it sees a key press before the widget it is meant for.
class ClientWidget : public QWidget
{
  public:
    explicit ClientWidget(QWidget *parent) : QWidget(parent)
    {
        // A plain QWidget takes no focus by default; without this neither a click nor Tab would
        // bring the keyboard to the client.
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background before paintEvent, so the erase step there has to
        // cover the exposed area.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent *e) override
    {
        HWND hwnd = HandleOfWidget(this);
        if (!hwnd)
            return;
        QPainter painter(this);
        // The painter lives only as long as this event, so it is lent to the window's presentation
        // spaces here and withdrawn before the function returns.
        BeginClientPaint(hwnd, &painter);
        RECTL rect{0, 0, width(), height()};
        // A non-zero answer leaves erasing to this code, which fills just the exposed part; zero
        // means the procedure has dealt with the background. The procedure is given the whole
        // client area, not the exposed part.
        if (LONGFROMMR(Deliver(hwnd, WM_ERASEBACKGROUND, nullptr, MPFROMP(&rect))) != 0)
            painter.fillRect(e->rect(), palette().color(QPalette::Window));
        Deliver(hwnd, WM_PAINT, nullptr, nullptr);
        EndClientPaint(hwnd);
    }
};

class FrameWidget : public QWidget
{
  public:
    FrameWidget() = default;
    HWND client = NULLHANDLE;

  protected:
    void closeEvent(QCloseEvent *e) override
    {
        // An accepted close would hide the window at once. A frame without a client gets the
        // message itself.
        e->ignore();
        WinPostMsg(client ? client : HandleOfWidget(this), WM_CLOSE, nullptr, nullptr);
    }
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        HWND self = HandleOfWidget(this);
        if (e->type() == QEvent::WindowStateChange) {
            auto *change = static_cast<QWindowStateChangeEvent *>(e);
            bool was = change->oldState() & Qt::WindowMinimized;
            bool is = windowState() & Qt::WindowMinimized;
            // The event also reports other state changes, so only a flip of the minimised bit
            // counts. Going from maximised to normal gives false and false, and nothing is sent.
            if (was != is && client) {
                SWP swp{};
                WinQueryWindowPos(self, &swp);
                swp.fl = is ? SWP_MINIMIZE : SWP_RESTORE;
                // The message carries a pointer to a local SWP, valid only during this call, so it
                // cannot be posted.
                Deliver(client, WM_MINMAXFRAME, MPFROMP(&swp), nullptr);
            }
        } else if (e->type() == QEvent::ActivationChange) {
            Deliver(self, WM_ACTIVATE, MPFROMLONG(isActiveWindow() ? TRUE : FALSE), MPFROMHWND(self));
        }
    }
};

// The frame's own procedure: what the program sends the frame goes on to
// the client.
class GlobalKeys : public QObject
{
  protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // An application filter also sees events of objects that are not widgets, such as QWindow;
        // the type check must come before the cast to QWidget.
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(e);
        HWND top = TopLevelHandle(static_cast<QWidget *>(watched));
        if (!top)
            return false;
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::AltModifier)) {
            // Without a system menu the key is not consumed and goes on to the focused widget.
            if (!SystemPullDown(top))
                return false;
            ShowSystemMenu(top);
            return true;
        }
        if (key->key() == Qt::Key_F1 && HelpKeyPressed(top))
            return true;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            // F10 goes to the action bar: its first pull-down after the
            // system menu's entry opens.
            QWidget *w = WidgetOf(top);
            QMenuBar *bar = w ? w->findChild<QMenuBar *>() : nullptr;
            if (!bar || bar->actions().isEmpty())
                return false;
            const QList<QAction *> actions = bar->actions();
            bar->setActiveAction(actions.size() > 1 ? actions[1] : actions[0]);
            return true;
        }
        return false;
    }
};

} // namespace

void InstallGlobalKeys()
{
    static GlobalKeys *keys = nullptr;
    // Before the QApplication exists nothing is installed and the pointer stays null, so a later
    // call can still do it. Afterwards further calls return here, and no second filter handles the
    // same key.
    if (keys || !qApp)
        return;
    keys = new GlobalKeys;
    qApp->installEventFilter(keys);
}

} // namespace pm

using namespace pm;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE, ULONG idResources, PHWND phwndClient)
{
    EnsureApplication();
    InstallGlobalKeys();
    InstallAccessibility();
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    const ClassInfo *clientClass = nullptr;
    // Looked up before any widget is made, so a failure here leaves nothing to destroy.
    if (!FindClientClass(pszClientClass, clientClass))
        return NULLHANDLE;

    auto *frameWidget = new FrameWidget;
    // The customise hint switches off Qt's default title bar buttons, so the frame gets just those
    // its creation flags ask for.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (fcf & FCF_TITLEBAR)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (fcf & FCF_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (fcf & FCF_MINBUTTON)
        flags |= Qt::WindowMinimizeButtonHint;
    if (fcf & FCF_MAXBUTTON)
        flags |= Qt::WindowMaximizeButtonHint;
    frameWidget->setWindowFlags(flags);
    HWND frame = CreateWindowRecord(WindowKind::Frame, hwndParent ? hwndParent : HWND_DESKTOP, NULLHANDLE,
                                    idResources, flStyle, FrameProc, frameWidget);
    WinSetWindowText(frame, pszTitle ? pszTitle : "");

    auto *layout = new QVBoxLayout(frameWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *clientWidget = new ClientWidget(frameWidget);
    layout->addWidget(clientWidget, 1);
    HWND client = NULLHANDLE;
    if (clientClass) {
        client = CreateWindowRecord(WindowKind::Client, frame, frame, FID_CLIENT,
                                    styleClient | clientClass->style, clientClass->proc, clientWidget);
        frameWidget->client = client;
    }
    // Both menus are created with the client as the window to notify, or the frame when there is
    // no client.
    HWND notify = client ? client : frame;
    if (fcf & FCF_SYSMENU)
        CreateSystemMenu(frame, notify, (fcf & FCF_MINBUTTON) != 0);
    if (fcf & FCF_MENU) {
        auto *bar = new QMenuBar(frameWidget);
        // Keeps the bar inside the frame's layout, even on platforms that would move it to a
        // shared menu bar.
        bar->setNativeMenuBar(false);
        layout->setMenuBar(bar);
        CreateActionBar(frame, notify, WinFindMenuTemplate(idResources), bar);
    }
    SWP task{};
    WinQueryTaskSizePos(1, 0, &task);
    if (fcf & FCF_SIZEBORDER)
        frameWidget->resize(task.cx, task.cy);
    else
        frameWidget->setFixedSize(task.cx, task.cy);
    frameWidget->move(TopLevelToQt(task.x, task.y, task.cy));

    // Sent once menus, size and position are set, so the procedure can already query them. A
    // non-zero answer destroys the frame, and the caller's client handle is left unwritten.
    if (client && LONGFROMMR(Deliver(client, WM_CREATE, nullptr, nullptr)) != 0) {
        // The client refused to be created.
        DestroyWindowTree(frame);
        return NULLHANDLE;
    }
    if (phwndClient)
        *phwndClient = client;
    // The record is looked up again because the client's procedure may have destroyed the frame
    // while handling WM_CREATE.
    if ((flStyle & WS_VISIBLE) && Find(frame))
        frameWidget->show();
    return frame;
}

ULONG WinQueryTaskSizePos(HAB, ULONG, PSWP pswp)
{
    EnsureApplication();
    QSize screen = ScreenSize();
    QRect available(QPoint(0, 0), screen);
    // When the hooks set a screen width, the whole of that screen counts as usable and the real
    // one is not asked.
    if (QScreen *s = QGuiApplication::primaryScreen(); s && Hooks().screenCx == 0)
        available = s->availableGeometry();
    // A cascade position near the top left of the usable area, with a
    // modest size; the program moves and sizes its frame itself.
    *pswp = SWP{};
    pswp->cx = std::min(640, available.width());
    pswp->cy = std::min(480, available.height());
    pswp->x = available.left() + 32;
    // Converts the top offset to a lower edge measured from the bottom of the screen: with height
    // 768, available top 0 and cy 480, y is 768 - (0 + 32 + 480) = 256.
    pswp->y = screen.height() - (available.top() + 32 + pswp->cy);
    pswp->fl = SWP_SIZE | SWP_MOVE;
    return 0;
}
