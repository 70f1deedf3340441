// Window position and size: WinQueryWindowPos and WinSetWindowPos.
//
// The platform measures from the lower left with y upwards: a top-level
// window from the screen's lower-left corner, a child from its parent's.
// pmcore's TopLevelToQt/TopLevelFromQt are the one place that flips y for
// top-level windows; children flip against their parent's height here.
#include <QApplication>
#include <QWidget>

#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmdialog.h"

using namespace pm;

namespace
{

bool IsTopLevel(const WindowRecord *r)
{
    return r->kind == WindowKind::Frame || r->kind == WindowKind::Dialog;
}

} // namespace

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !WidgetOf(r) || !pswp)
        return FALSE;
    QWidget *w = WidgetOf(r);
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    pswp->cx = w->width();
    pswp->cy = w->height();
    if (IsTopLevel(r)) {
        TopLevelFromQt(w->pos(), w->height(), pswp->x, pswp->y);
        if (w->isMinimized())
            pswp->fl |= SWP_MINIMIZE;
    } else {
        int parentHeight = w->parentWidget() ? w->parentWidget()->height() : 0;
        pswp->x = w->x();
        pswp->y = parentHeight - (w->y() + w->height());
    }
    if (w->isVisible())
        pswp->fl |= SWP_SHOW;
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    WindowRecord *r = Find(hwnd);
    if (!r || !WidgetOf(r))
        return FALSE;
    QWidget *w = WidgetOf(r);
    bool top = IsTopLevel(r);
    if (fl & SWP_SIZE) {
        if (top && w->minimumSize() == w->maximumSize())
            w->setFixedSize(cx, cy);
        else
            w->resize(cx, cy);
    }
    if (fl & SWP_MOVE) {
        if (top) {
            w->move(TopLevelToQt(x, y, w->height()));
        } else {
            int parentHeight = w->parentWidget() ? w->parentWidget()->height() : 0;
            w->move(x, parentHeight - (y + w->height()));
        }
    }
    // A dialog in WM_INITDLG is shown and activated by WinDlgBox once the
    // procedure has answered.
    bool deferred = DialogInitialising(hwnd);
    if ((fl & SWP_HIDE) && !deferred)
        w->hide();
    if (fl & SWP_MINIMIZE)
        w->showMinimized();
    if (fl & SWP_RESTORE)
        w->showNormal();
    if ((fl & SWP_SHOW) && !deferred)
        w->show();
    if ((fl & SWP_ACTIVATE) && top && !deferred && w->isVisible())
        ActivateWindow(w);
    if ((fl & SWP_ZORDER) && top && !deferred && w->isVisible())
        ActivateWindow(w);
    return TRUE;
}
