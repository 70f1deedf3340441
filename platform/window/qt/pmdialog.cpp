// Dialogs: WinDlgBox and the dialog manager's keys.
//
// WinDlgBox builds a top-level widget from the template and creates the
// controls in template order (which is also the tab order), then runs the
// dialog: it sends WM_INITDLG while the dialog is still hidden, shows and
// activates it and runs a nested loop until WinDismissDlg. An owner other
// than the desktop is disabled meanwhile and the dialog is modal to it
// alone. The GUI test driver works the dialog through the hooks it
// installs from outside (pm::Hooks()).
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

namespace
{

// Builds the dialog of template t, hidden, with its controls in template
// order; nothing is sent to its procedure yet.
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
    return dialog;
}

// Runs a dialog BuildDialog made: WM_INITDLG while hidden, then shown and
// active (the test hook's dialogShown is called here), then its loop until
// it is dismissed (or abandoned after the test hook's timeout). Nothing of
// the dialog outlives the call.
ULONG RunDialog(HWND dialog, HWND hwndOwner, PVOID pCreateParams)
{
    QWidget *widget = WidgetOf(dialog);
    QPointer<QWidget> dialogWidget(widget);
    DialogExtra *d = DialogOf(dialog);

    // Modal to the owner alone: the owner is disabled, the desktop never.
    QPointer<QWidget> ownerWindow;
    bool ownerDisabledHere = false;
    if (QWidget *o = WidgetOf(hwndOwner)) {
        ownerWindow = o->window();
        HWND ownerTop = HandleOfWidget(ownerWindow);
        ownerWindow->winId();
        widget->winId();
        widget->windowHandle()->setTransientParent(ownerWindow->windowHandle());
        widget->setWindowModality(Qt::WindowModal);
        if (ownerWindow->isEnabled()) {
            WinEnableWindow(ownerTop ? ownerTop : hwndOwner, FALSE);
            ownerDisabledHere = true;
        }
    }
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();

    d->initialising = true;
    d->notifying = true;
    HWND first = FirstTabStop(d, CanTakeFocus);
    // Focus given now, while hidden, is taken up when the dialog activates.
    if (first)
        FocusControl(first, Qt::OtherFocusReason);
    MRESULT init = Deliver(dialog, WM_INITDLG, MPFROMHWND(first), pCreateParams);
    if ((d = DialogOf(dialog)) != nullptr) {
        d->initialising = false;
        if (LONGFROMMR(init) == FALSE) {
            if (HWND f = FirstTabStop(d, CanTakeFocus))
                FocusControl(f, Qt::OtherFocusReason);
        }
    }

    if (d && !d->dismissed) {
        widget->show();
        ActivateWindow(widget);
        if (Hooks().dialogShown && DialogOf(dialog) && !DialogOf(dialog)->dismissed)
            Hooks().dialogShown(dialog);
    }

    {
        NestedLoopScope scope;
        QTimer abandon;
        int timeout = Hooks().dialogTimeout ? Hooks().dialogTimeout() : 0;
        if (timeout > 0) {
            abandon.setSingleShot(true);
            QObject::connect(&abandon, &QTimer::timeout, [dialog] {
                if (!DialogOf(dialog) || DialogOf(dialog)->dismissed)
                    return;
                if (Hooks().dialogAbandoned)
                    Hooks().dialogAbandoned(dialog, Find(dialog)->text);
                WinDismissDlg(dialog, DID_CANCEL);
            });
            abandon.start(timeout);
        }
        for (;;) {
            d = DialogOf(dialog);
            if (!d || d->dismissed)
                break;
            if (DeliverOnePosted())
                continue;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        }
    }

    ULONG result = d ? d->result : DID_ERROR;
    if (ownerDisabledHere && ownerWindow)
        WinEnableWindow(HandleOfWidget(ownerWindow), TRUE);
    // Nothing of the dialog outlives the call: its window records, its
    // widgets and with them its native window and its accessible objects.
    // Its own event handlers all ran inside the loop above, so its widget
    // can go now.
    if (Find(dialog))
        DestroyWindowTree(dialog, true);
    else if (dialogWidget)
        delete dialogWidget.data(); // its window was destroyed while it ran
    ReturnFocus(previouslyActive, ownerWindow);
    return result;
}

} // namespace
} // namespace pm

using namespace pm;

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg, PVOID pCreateParams)
{
    EnsureApplication();
    InstallGlobalKeys();
    const DlgTemplate *t = WinFindDlgTemplate(idDlg);
    if (!t || !pfnDlgProc)
        return DID_ERROR;
    return RunDialog(BuildDialog(hwndParent, hwndOwner, pfnDlgProc, t), hwndOwner, pCreateParams);
}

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
