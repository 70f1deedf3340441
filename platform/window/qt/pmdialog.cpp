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

struct DialogExtra : WindowExtra {
    bool initialising = false;
    bool notifying = false;
    bool dismissed = false;
    ULONG result = DID_ERROR;
    std::vector<HWND> controls; // template order
};

DialogExtra *DialogOf(HWND hwnd)
{
    return ExtraOf<DialogExtra>(hwnd);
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

bool Focusable(HWND control)
{
    WindowRecord *r = Find(control);
    if (!r || !r->widget)
        return false;
    if (r->kind != WindowKind::Entry && r->kind != WindowKind::ListBox && r->kind != WindowKind::Button)
        return false;
    return r->widget->isEnabled() && !r->widget->isHidden();
}

// Tab reaches the WS_TABSTOP controls and, after them in template order,
// the controls that only show something (read-only entry fields, list boxes
// without a tab stop): a screen reader user hears a figure only where the
// focus can go. They never take the first focus.
bool TabReaches(HWND control)
{
    const WindowRecord *r = Find(control);
    if (!r)
        return false;
    if (r->style & WS_TABSTOP)
        return true;
    return (r->kind == WindowKind::Entry && (r->style & ES_READONLY)) || r->kind == WindowKind::ListBox;
}

HWND FirstTabStop(const DialogExtra *d)
{
    for (HWND c : d->controls)
        if (Focusable(c) && (Find(c)->style & WS_TABSTOP))
            return c;
    return NULLHANDLE;
}

HWND DefaultButton(const DialogExtra *d)
{
    for (HWND c : d->controls) {
        WindowRecord *r = Find(c);
        if (r && r->kind == WindowKind::Button && (r->style & BS_DEFAULT) && r->widget &&
            r->widget->isEnabled())
            return c;
    }
    return NULLHANDLE;
}

void FocusControl(HWND control, Qt::FocusReason reason)
{
    if (QWidget *w = WidgetOf(control))
        w->setFocus(reason);
}

// Moves among the focusable controls of [first, last) in `direction`,
// starting after `from`; only the controls Tab reaches count when `tabStops`.
void Walk(const DialogExtra *d, std::size_t first, std::size_t last, HWND from, int direction, bool tabStops)
{
    std::size_t n = last - first;
    if (n == 0)
        return;
    std::size_t start = n - 1; // from nothing: the first (forward) or last (backward)
    if (direction < 0)
        start = 0;
    for (std::size_t i = first; i < last; ++i)
        if (d->controls[i] == from)
            start = i - first;
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t k = (start + n + static_cast<std::size_t>(direction) * step) % n;
        HWND c = d->controls[first + k];
        if (Focusable(c) && (!tabStops || TabReaches(c))) {
            // A field typed into has its text selected when Tab reaches it,
            // a read-only figure not: there is nothing to type over.
            const bool readOnly = (Find(c)->style & ES_READONLY) && Find(c)->kind == WindowKind::Entry;
            FocusControl(c, readOnly        ? Qt::OtherFocusReason
                            : direction > 0 ? Qt::TabFocusReason
                                            : Qt::BacktabFocusReason);
            return;
        }
    }
}

void MoveInGroup(HWND dialog, HWND from, int direction)
{
    DialogExtra *d = DialogOf(dialog);
    std::size_t index = d->controls.size();
    for (std::size_t i = 0; i < d->controls.size(); ++i)
        if (d->controls[i] == from)
            index = i;
    if (index == d->controls.size())
        return;
    std::size_t first = index;
    while (first > 0 && !(Find(d->controls[first])->style & WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < d->controls.size() && !(Find(d->controls[last])->style & WS_GROUP))
        ++last;
    Walk(d, first, last, from, direction, false);
}

} // namespace

void WatchDialogKeys(QWidget *widget)
{
    static DialogKeys *keys = new DialogKeys;
    widget->installEventFilter(keys);
}

bool DialogInitialising(HWND hwnd)
{
    DialogExtra *d = DialogOf(hwnd);
    return d && d->initialising;
}

bool CanTakeFocus(HWND control)
{
    return Focusable(control);
}

void MoveDialogFocus(HWND dialog, HWND from, int direction)
{
    DialogExtra *d = DialogOf(dialog);
    if (d)
        Walk(d, 0, d->controls.size(), from, direction, true);
}

void Notify(HWND control, USHORT code)
{
    WindowRecord *r = Find(control);
    if (!r)
        return;
    if (DialogExtra *d = DialogOf(r->owner); d && !d->notifying)
        return;
    Deliver(r->owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(r->id), code), MPFROMHWND(control));
}

bool HandleDialogKey(HWND dialog, HWND focus, QKeyEvent *e)
{
    DialogExtra *d = DialogOf(dialog);
    if (!d)
        return false;
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    WindowRecord *f = Find(focus);
    WindowKind kind = f ? f->kind : WindowKind::Dialog;
    switch (e->key()) {
    case Qt::Key_Tab:
        MoveDialogFocus(dialog, focus, (mods & Qt::ShiftModifier) ? -1 : +1);
        return true;
    case Qt::Key_Backtab:
        MoveDialogFocus(dialog, focus, -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->isAutoRepeat())
            return true;
        if (kind == WindowKind::Button)
            PressButton(focus);
        else if (kind == WindowKind::ListBox)
            Notify(focus, LN_ENTER);
        else if (HWND def = DefaultButton(d))
            PressButton(def);
        return true;
    case Qt::Key_Escape:
        Deliver(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (kind == WindowKind::Entry || kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, e->key() == Qt::Key_Right ? +1 : -1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, e->key() == Qt::Key_Down ? +1 : -1);
        return true;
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
    HWND first = FirstTabStop(d);
    // Focus given now, while hidden, is taken up when the dialog activates.
    if (first)
        FocusControl(first, Qt::OtherFocusReason);
    MRESULT init = Deliver(dialog, WM_INITDLG, MPFROMHWND(first), pCreateParams);
    if ((d = DialogOf(dialog)) != nullptr) {
        d->initialising = false;
        if (LONGFROMMR(init) == FALSE) {
            if (HWND f = FirstTabStop(d))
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

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    DialogExtra *d = DialogOf(hwndDlg);
    if (!d)
        return FALSE;
    if (!d->dismissed) {
        d->dismissed = true;
        d->result = usResult;
        // The dialog leaves the screen at once; its window ends when
        // WinDlgBox returns.
        if (QWidget *w = WidgetOf(hwndDlg))
            w->hide();
    }
    return TRUE;
}

BOOL WinSetFocus(HWND, HWND hwndFocus)
{
    WindowRecord *r = Find(hwndFocus);
    if (!r || !r->widget)
        return FALSE;
    QWidget *w = r->widget;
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
