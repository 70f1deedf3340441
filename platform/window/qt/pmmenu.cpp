// Menus: the action bar and the system menu as menu windows.
//
// A menu window keeps its items (id, style, attributes, text, pull-down)
// and answers the MM_* messages (pmmenumodel.cpp); its Qt face (a QMenuBar's entries, or a
// QMenu) is rebuilt from the items when they change or the pull-down is
// about to show, after WM_INITMENU has let the owner change them. Choosing
// an item posts WM_COMMAND (CMDSRC_MENU) to the owner, except the system
// commands (close, minimise, restore, move), which the window handles.
//
// "~&" makes "&" an item's mnemonic. Qt can neither underline "&" nor take
// it as a mnemonic key, so pull-downs do both themselves: a key filter
// turns "&" into a choice of that item, and the pull-downs' style draws the
// underline under the "&" exactly as the style underlines other mnemonics.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>

#include <algorithm>

#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmframe.h"
#include "platform/window/qt/pmmenu.h"

namespace pm
{
namespace
{

struct MenuExtra : MenuModel {
    QPointer<QMenu> menu;
    QPointer<QMenuBar> menuBar;
    ~MenuExtra() override
    {
        if (menu)
            menu->deleteLater();
    }
};

MenuExtra *MenuOf(HWND hwnd)
{
    return ExtraOf<MenuExtra>(hwnd);
}

// The action property holding where, in the shown text, the "&" stands
// whose mnemonic it is ("~&"); absent for every other item.
const char *const ampersandProperty = "pmAmpersandMnemonic";

// The shown position of the "&" that "~&" makes a mnemonic, -1 when none.
int AmpersandMnemonic(const std::string &text)
{
    int shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++shown) {
        if (text[i] == '~' && i + 1 < text.size()) {
            ++i;
            if (text[i] == '&')
                return shown;
        }
    }
    return -1;
}

int AmpersandOf(const QAction *action)
{
    bool ok = false;
    int at = action ? action->property(ampersandProperty).toInt(&ok) : -1;
    return ok ? at : -1;
}

// The pull-downs' style: the application's, with the underline of an "&"
// mnemonic added.
class MenuStyle : public QProxyStyle
{
  public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        const auto *menu = qobject_cast<const QMenu *>(widget);
        if (element != CE_MenuItem || !item || !menu)
            return;
        int at = AmpersandOf(menu->actionAt(item->rect.center()));
        if (at >= 0)
            UnderlineAmpersand(*item, at, painter, widget);
    }

  private:
    // Where and how the style underlines a mnemonic, learnt from the style
    // itself: the item drawn once as it is and once with its first
    // character as mnemonic differ in that character's underline alone.
    // That underline, rows and colours, is drawn again under the "&".
    void UnderlineAmpersand(const QStyleOptionMenuItem &item, int at, QPainter *painter,
                            const QWidget *widget) const
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QStyleOptionMenuItem plain = item;
        plain.rect.moveTo(0, 0);
        QStyleOptionMenuItem marked = plain;
        marked.text = QLatin1Char('&') + plain.text;
        auto draw = [&](const QStyleOptionMenuItem &o) {
            QImage image((QSizeF(o.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            QProxyStyle::drawControl(CE_MenuItem, &o, &p, widget);
            return image;
        };
        const QImage without = draw(plain);
        const QImage with = draw(marked);
        int left = with.width(), top = with.height(), bottom = -1;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (bottom < 0)
            return; // the style shows no mnemonics
        // The shown text: "&&" stands for one "&".
        QString shown = plain.text.left(plain.text.indexOf(QLatin1Char('\t')));
        shown.replace(QLatin1String("&&"), QLatin1String("&"));
        const QFontMetricsF metrics(item.font);
        const qreal x = item.rect.x() + left / ratio + metrics.horizontalAdvance(shown.left(at));
        const qreal width = metrics.horizontalAdvance(QLatin1Char('&'));
        painter->save();
        for (int y = top; y <= bottom; ++y)
            painter->fillRect(QRectF(x, item.rect.y() + y / ratio, width, 1 / ratio),
                              with.pixelColor(left, y));
        painter->restore();
    }
};

QStyle *PullDownStyle()
{
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// "&" chooses the item whose mnemonic it is, as a letter chooses its item:
// the pull-down makes it current and Enter chooses it.
class AmpersandKey : public QObject
{
  protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || e->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->text() != QLatin1String("&") ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        for (QAction *a : menu->actions()) {
            if (AmpersandOf(a) < 0 || !a->isEnabled() || !a->isVisible())
                continue;
            menu->setActiveAction(a);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
            return true;
        }
        return false;
    }
};

void ChooseItem(HWND menu, USHORT id)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    HWND notify = m->notify;
    QWidget *top = WidgetOf(m->top);
    if (m->system) {
        switch (id) {
        case SC_CLOSE:
            WinPostMsg(notify, WM_CLOSE, nullptr, nullptr);
            return;
        case SC_MINIMIZE:
            if (top)
                top->showMinimized();
            return;
        case SC_RESTORE:
            if (top)
                top->showNormal();
            return;
        case SC_MOVE:
            if (top && top->windowHandle())
                top->windowHandle()->startSystemMove();
            return;
        case SC_SIZE:
        case SC_MAXIMIZE:
        case SC_TASKMANAGER:
            return;
        default:
            break;
        }
    }
    PostCommand(notify, id, CMDSRC_MENU);
}

void FillQMenu(HWND menu, QMenu *q)
{
    MenuExtra *m = MenuOf(menu);
    q->clear();
    for (const auto &item : m->items) {
        if (item.style & MIS_SEPARATOR) {
            q->addSeparator();
            continue;
        }
        if (item.submenu) {
            QMenu *sub = QtMenuOf(item.submenu);
            sub->setTitle(MnemonicText(item.text.c_str()));
            QAction *a = q->addMenu(sub);
            a->setEnabled(!(item.attribute & MIA_DISABLED));
            continue;
        }
        QAction *a = q->addAction(MnemonicText(item.text.c_str()));
        if (int at = AmpersandMnemonic(item.text); at >= 0)
            a->setProperty(ampersandProperty, at);
        a->setEnabled(!(item.attribute & MIA_DISABLED));
        if (item.attribute & MIA_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        USHORT id = item.id;
        QObject::connect(a, &QAction::triggered, a, [menu, id] { ChooseItem(menu, id); });
    }
}

void Rebuild(HWND menu)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    if (m->menuBar) {
        QMenuBar *bar = m->menuBar;
        bar->clear();
        if (m->systemPullDown) {
            QMenu *sys = QtMenuOf(m->systemPullDown);
            sys->setTitle(QString::fromUtf8("\u2261")); // the old system menu's bar symbol
            bar->addMenu(sys);
        }
        for (const auto &item : m->items) {
            if (item.style & MIS_SEPARATOR)
                continue;
            if (item.submenu) {
                QMenu *sub = QtMenuOf(item.submenu);
                sub->setTitle(MnemonicText(item.text.c_str()));
                QAction *a = bar->addMenu(sub);
                a->setEnabled(!(item.attribute & MIA_DISABLED));
                continue;
            }
            QAction *a = bar->addAction(MnemonicText(item.text.c_str()));
            a->setEnabled(!(item.attribute & MIA_DISABLED));
            USHORT id = item.id;
            QObject::connect(a, &QAction::triggered, a, [menu, id] {
                // An action-bar command opens no pull-down, yet the owner
                // hears the menu being used first, as for a pull-down.
                SendInitMenu(menu);
                ChooseItem(menu, id);
            });
        }
        return;
    }
    if (m->menu && m->menu->isVisible())
        FillQMenu(menu, m->menu);
}

} // namespace

QMenu *QtMenuOf(HWND menu)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return nullptr;
    if (!m->menu) {
        auto *q = new QMenu(WidgetOf(m->top));
        m->menu = q;
        static AmpersandKey *ampersandKey = new AmpersandKey;
        q->installEventFilter(ampersandKey);
        q->setStyle(PullDownStyle());
        QObject::connect(q, &QMenu::aboutToShow, q, [menu, q] {
            MenuExtra *mm = MenuOf(menu);
            if (!mm)
                return;
            SendInitMenu(menu);
            if (MenuOf(menu))
                FillQMenu(menu, q);
        });
    }
    return m->menu;
}

HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t, QMenuBar *bar)
{
    HWND menu = BuildActionBar(frame, notify, t);
    MenuOf(menu)->menuBar = bar;
    Rebuild(menu);
    return menu;
}

QAction *ActionOfItem(HWND menu, USHORT id, QMenu **container)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return nullptr;
    QList<QAction *> actions;
    if (m->menuBar)
        actions = m->menuBar->actions();
    else
        actions = QtMenuOf(menu)->actions();
    // Actions follow the items one to one, except the bar's leading
    // system-menu entry and its skipped separators.
    std::size_t skip = (m->menuBar && m->systemPullDown) ? 1 : 0;
    std::size_t k = skip;
    for (const auto &item : m->items) {
        if ((item.style & MIS_SEPARATOR) && m->menuBar)
            continue;
        if (k >= static_cast<std::size_t>(actions.size()))
            break;
        if (item.id == id) {
            if (container)
                *container = m->menuBar ? nullptr : QtMenuOf(menu);
            return actions[static_cast<qsizetype>(k)];
        }
        ++k;
    }
    return nullptr;
}

void ShowSystemMenu(HWND top)
{
    HWND pull = SystemPullDown(top);
    QWidget *w = WidgetOf(top);
    if (!pull || !w)
        return;
    QtMenuOf(pull)->popup(w->mapToGlobal(QPoint(0, 0)));
}

std::unique_ptr<MenuModel> NewMenuData()
{
    return std::make_unique<MenuExtra>();
}

void RebuildMenu(HWND menu)
{
    // The pull-downs are filled when they open; the bar and an open
    // pull-down are refreshed now.
    Rebuild(menu);
}

void PullDownBuilt(HWND)
{
    // A pull-down's QMenu is made when it is first wanted (QtMenuOf).
}

} // namespace pm
