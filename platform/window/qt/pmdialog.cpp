// Dialogs: WinDlgBox and the dialog manager's keys.
//
// A dialog is a top-level widget built from the template, its controls
// created in template order (which is also the tab order), modal to its
// owner's window alone; the run (WM_INITDLG, the owner disabled, the nested
// loop, the test hooks) is the core's (pmdlgrun.cpp). Focus given while
// the dialog is hidden is taken up when it activates.
//
// Keys: Tab and Backtab walk the WS_TABSTOP controls and those that only
// show (read-only fields, lists without a tab stop); arrows walk the
// controls of a WS_GROUP; Enter presses the focused push button, tells a
// focused list box (LN_ENTER), or else presses the BS_DEFAULT button;
// Escape sends WM_COMMAND DID_CANCEL.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <map>
#include <set>

#include "platform/window/qt/pmaccess.h"
#include "platform/window/qt/pmcontrols.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmdialog.h"
#include "platform/window/qt/pmframe.h"
#include "platform/window/qt/pmmenu.h"

namespace pm
{
namespace
{

using DialogExtra = DialogState;

DialogExtra *DialogOf(HWND hwnd)
{
    return DialogStateOf(hwnd);
}

class DialogWidget : public QWidget
{
  public:
    explicit DialogWidget(bool framed) : framed(framed) {}

  protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
            HWND self = HandleOfWidget(this);
            DialogExtra *d = DialogOf(self);
            if (d && !d->initialising)
                Deliver(self, WM_ACTIVATE, MPFROMLONG(e->type() == QEvent::WindowActivate ? TRUE : FALSE),
                        MPFROMHWND(self));
        }
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        WinPostMsg(HandleOfWidget(this), WM_CLOSE, nullptr, nullptr);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (framed)
            return;
        // A dialog without a title bar draws its own border.
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Dark), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

  private:
    bool framed;
};

class DialogKeys : public QObject
{
  protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *w = static_cast<QWidget *>(watched);
        HWND focus = HandleOfWidget(w);
        HWND dialog = TopLevelHandle(w);
        if (!DialogOf(dialog))
            return false;
        if (HandleDialogKey(dialog, focus == dialog ? NULLHANDLE : focus, static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
        return false;
    }
};

void FocusControl(HWND control, Qt::FocusReason reason)
{
    if (QWidget *w = WidgetOf(control))
        w->setFocus(reason);
}

} // namespace

void WatchDialogKeys(QWidget *widget)
{
    static DialogKeys *keys = new DialogKeys;
    widget->installEventFilter(keys);
}

bool CanTakeFocus(HWND control)
{
    WindowRecord *r = Find(control);
    if (!r || !WidgetOf(r))
        return false;
    if (r->kind != WindowKind::Entry && r->kind != WindowKind::ListBox && r->kind != WindowKind::Button)
        return false;
    return WidgetOf(r)->isEnabled() && !WidgetOf(r)->isHidden();
}

void FocusFromKey(HWND control, int direction, bool)
{
    // A field typed into has its text selected when Tab reaches it, a
    // read-only figure not: there is nothing to type over.
    const WindowRecord *r = Find(control);
    const bool readOnly = (r->style & ES_READONLY) && r->kind == WindowKind::Entry;
    FocusControl(control, readOnly        ? Qt::OtherFocusReason
                          : direction > 0 ? Qt::TabFocusReason
                                          : Qt::BacktabFocusReason);
}

void HideDialog(HWND dialog)
{
    if (QWidget *w = WidgetOf(dialog))
        w->hide();
}

bool HandleDialogKey(HWND dialog, HWND focus, QKeyEvent *e)
{
    DialogExtra *d = DialogOf(dialog);
    if (!d)
        return false;
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Tab:
        return DialogKey(dialog, focus,
                         (mods & Qt::ShiftModifier) ? DialogKeyName::Backtab : DialogKeyName::Tab);
    case Qt::Key_Backtab:
        return DialogKey(dialog, focus, DialogKeyName::Backtab);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->isAutoRepeat())
            return true;
        return DialogKey(dialog, focus, DialogKeyName::Enter);
    case Qt::Key_Escape:
        return DialogKey(dialog, focus, DialogKeyName::Escape);
    case Qt::Key_Left:
        return DialogKey(dialog, focus, DialogKeyName::Left);
    case Qt::Key_Right:
        return DialogKey(dialog, focus, DialogKeyName::Right);
    case Qt::Key_Up:
        return DialogKey(dialog, focus, DialogKeyName::Up);
    case Qt::Key_Down:
        return DialogKey(dialog, focus, DialogKeyName::Down);
    default:
        return false;
    }
}

void EnsureDialogSystem()
{
    EnsureApplication();
    InstallGlobalKeys();
}

HWND BuildDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DlgTemplate *t)
{
    bool titled = (t->frameFlags & FCF_TITLEBAR) != 0;
    auto *widget = new DialogWidget(titled);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (titled)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    widget->setWindowFlags(flags);
    InstallAccessibility();
    HWND parent = hwndParent ? hwndParent : HWND_DESKTOP;
    HWND dialog =
        CreateWindowRecord(WindowKind::Dialog, parent, hwndOwner, t->id, t->style, pfnDlgProc, widget);
    auto extra = std::make_unique<DialogExtra>();
    DialogExtra *d = extra.get();
    Find(dialog)->extra = std::move(extra);
    WinSetWindowText(dialog, t->title ? t->title : "");

    int width = static_cast<int>(std::lround(t->cx * DialogUnitX()));
    int height = static_cast<int>(std::lround(t->cy * DialogUnitY()));
    widget->setFixedSize(width, height);
    widget->setFont(DialogFont());
    widget->move(TopLevelToQt(static_cast<LONG>(std::lround(t->x * DialogUnitX())),
                              static_cast<LONG>(std::lround(t->y * DialogUnitY())), height));
    WatchDialogKeys(widget);
    if (t->frameFlags & FCF_SYSMENU)
        CreateSystemMenu(dialog, dialog, false);
    for (std::size_t i = 0; i < t->count; ++i)
        if (HWND c = CreateControl(dialog, widget, t->items[i], height))
            d->controls.push_back(c);
    NameForScreenReaders(dialog, d->controls, titled);

    // Modal to the owner's window alone, never to the desktop.
    if (QWidget *o = WidgetOf(hwndOwner)) {
        QWidget *ownerWindow = o->window();
        ownerWindow->winId();
        widget->winId();
        widget->windowHandle()->setTransientParent(ownerWindow->windowHandle());
        widget->setWindowModality(Qt::WindowModal);
    }
    return dialog;
}

bool CanTakeFirstFocus(HWND control)
{
    return CanTakeFocus(control);
}

void SetFirstFocus(HWND, HWND control)
{
    // Focus given now, while hidden, is taken up when the dialog activates.
    if (control)
        FocusControl(control, Qt::OtherFocusReason);
}

void FirstFocusAfterInit(HWND dialog, HWND, bool placed)
{
    if (placed)
        return;
    if (HWND f = FirstTabStop(DialogOf(dialog), CanTakeFocus))
        FocusControl(f, Qt::OtherFocusReason);
}

void ShowDialog(HWND dialog)
{
    QWidget *widget = WidgetOf(dialog);
    widget->show();
    ActivateWindow(widget);
}

namespace
{

struct QtDialogRun : DialogRun {
    QPointer<QWidget> dialog;   // its widget, should its window be destroyed while it runs
    QPointer<QWidget> previous; // the window active before it
    QPointer<QWidget> owner;
};

} // namespace

std::unique_ptr<DialogRun> BeginDialogRun(HWND dialog, HWND ownerTop)
{
    auto run = std::make_unique<QtDialogRun>();
    run->dialog = WidgetOf(dialog);
    run->owner = WidgetOf(ownerTop);
    run->previous = QApplication::activeWindow();
    return run;
}

void EndDialogRun(HWND dialog, std::unique_ptr<DialogRun> base)
{
    auto *run = static_cast<QtDialogRun *>(base.get());
    // Nothing of the dialog outlives the call: its window records, its
    // widgets and with them its native window and its accessible objects.
    // Its own event handlers all ran inside its loop, so its widget can go
    // now.
    if (Find(dialog))
        DestroyWindowTree(dialog, true);
    else if (run->dialog)
        delete run->dialog.data(); // its window was destroyed while it ran
    ReturnFocus(run->previous, run->owner);
}

namespace
{

std::map<unsigned, std::unique_ptr<QTimer>> timers;
std::set<unsigned> expired;

} // namespace

unsigned StartTimer(unsigned ms)
{
    static unsigned last = 0;
    const unsigned id = ++last == 0 ? ++last : last;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [id] { expired.insert(id); });
    timer->start(static_cast<int>(ms));
    timers[id] = std::move(timer);
    return id;
}

bool TimerExpired(unsigned id)
{
    return expired.count(id) != 0;
}

void StopTimer(unsigned id)
{
    timers.erase(id);
    expired.erase(id);
}

} // namespace pm

using namespace pm;

BOOL WinSetFocus(HWND, HWND hwndFocus)
{
    WindowRecord *r = Find(hwndFocus);
    if (!r || !WidgetOf(r))
        return FALSE;
    QWidget *w = WidgetOf(r);
    if (r->kind == WindowKind::Frame || r->kind == WindowKind::Dialog) {
        if (!DialogInitialising(hwndFocus) && w->isVisible())
            ActivateWindow(w);
        return TRUE;
    }
    w->setFocus(Qt::OtherFocusReason);
    QWidget *window = w->window();
    if (!DialogInitialising(HandleOfWidget(window)) && window->isVisible() && !window->isActiveWindow())
        ActivateWindow(window);
    return TRUE;
}
