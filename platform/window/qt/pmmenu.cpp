// Menus: the action bar and the system menu as menu windows.
//
// A menu window keeps its items (id, style, attributes, text, pull-down)
// and answers the MM_* messages; its Qt face (a QMenuBar's entries, or a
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

struct MenuItemRecord {
    USHORT id = 0;
    USHORT style = 0;
    USHORT attribute = 0;
    std::string text;
    HWND submenu = NULLHANDLE;
};

struct MenuExtra : WindowExtra {
    std::vector<MenuItemRecord> items;
    HWND notify = NULLHANDLE;         // gets WM_INITMENU and WM_COMMAND
    HWND top = NULLHANDLE;            // the frame or dialog the menu belongs to
    bool system = false;              // the system menu or its pull-down
    HWND systemPullDown = NULLHANDLE; // action bar: shown as its first entry
    QPointer<QMenu> menu;
    QPointer<QMenuBar> bar;
    ~MenuExtra() override
    {
        if (menu)
            menu->deleteLater();
    }
};

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

MenuExtra *MenuOf(HWND hwnd)
{
    return ExtraOf<MenuExtra>(hwnd);
}

HWND NewMenuWindow(HWND parent, ULONG id, HWND notify, HWND top, bool system)
{
    HWND h = CreateWindowRecord(WindowKind::Menu, parent, parent, id, 0, MenuProc, nullptr);
    auto extra = std::make_unique<MenuExtra>();
    extra->notify = notify;
    extra->top = top;
    extra->system = system;
    Find(h)->extra = std::move(extra);
    return h;
}

// Finds item `id` in `menu` or, with `deep`, in its pull-downs: the menu
// holding it and its position.
bool Locate(HWND menu, USHORT id, bool deep, HWND &holder, std::size_t &position)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (m->items[i].id == id) {
            holder = menu;
            position = i;
            return true;
        }
    }
    if (deep)
        for (const auto &item : m->items)
            if (item.submenu && Locate(item.submenu, id, true, holder, position))
                return true;
    return false;
}

void Rebuild(HWND menu);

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
    if (m->bar) {
        QMenuBar *bar = m->bar;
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
                if (MenuExtra *mm = MenuOf(menu))
                    Deliver(mm->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(menu)->id)),
                            MPFROMHWND(menu));
                ChooseItem(menu, id);
            });
        }
        return;
    }
    if (m->menu && m->menu->isVisible())
        FillQMenu(menu, m->menu);
}

void Changed(HWND menu)
{
    // The pull-downs are filled when they open; the bar and an open
    // pull-down are refreshed now.
    Rebuild(menu);
    if (WindowRecord *r = Find(menu))
        if (MenuExtra *parent = MenuOf(r->parent); parent && parent->bar)
            Rebuild(r->parent);
}

void FillMenuItem(const MenuItemRecord &item, SHORT position, MENUITEM *out)
{
    out->iPosition = position;
    out->afStyle = item.style;
    out->afAttribute = item.attribute;
    out->id = item.id;
    out->hwndSubMenu = item.submenu;
    out->hItem = 0;
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MenuExtra *m = MenuOf(hwnd);
    if (!m)
        return nullptr;
    const MRESULT error = MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
    switch (msg) {
    case MM_INSERTITEM: {
        auto *in = static_cast<const MENUITEM *>(mp1);
        if (!in)
            return error;
        MenuItemRecord item;
        item.id = in->id;
        item.style = in->afStyle;
        item.attribute = in->afAttribute;
        item.submenu = in->hwndSubMenu;
        if (mp2 && !(in->afStyle & MIS_SEPARATOR))
            item.text = static_cast<const char *>(mp2);
        std::size_t position =
            in->iPosition < 0 ? m->items.size() : std::min<std::size_t>(in->iPosition, m->items.size());
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(position), item);
        if (item.submenu)
            if (MenuExtra *sub = MenuOf(item.submenu)) {
                sub->notify = m->notify;
                sub->top = m->top;
            }
        Changed(hwnd);
        return MRFROMSHORT(static_cast<USHORT>(position));
    }
    case MM_DELETEITEM: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(static_cast<USHORT>(m->items.size()));
        MenuExtra *h = MenuOf(holder);
        HWND submenu = h->items[position].submenu;
        h->items.erase(h->items.begin() + static_cast<std::ptrdiff_t>(position));
        if (submenu)
            DestroyWindowTree(submenu);
        Changed(holder);
        return MRFROMSHORT(static_cast<USHORT>(MenuOf(hwnd)->items.size()));
    }
    case MM_QUERYITEM: {
        HWND holder;
        std::size_t position;
        auto *out = static_cast<MENUITEM *>(mp2);
        if (!out || !Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        FillMenuItem(MenuOf(holder)->items[position], static_cast<SHORT>(position), out);
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
        auto *in = static_cast<const MENUITEM *>(mp2);
        HWND holder;
        std::size_t position;
        if (!in || !Locate(hwnd, in->id, SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        MenuItemRecord &item = MenuOf(holder)->items[position];
        item.style = in->afStyle;
        item.attribute = in->afAttribute;
        item.submenu = in->hwndSubMenu;
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT:
        return MRFROMSHORT(static_cast<USHORT>(m->items.size()));
    case MM_ITEMIDFROMPOSITION: {
        SHORT position = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (position < 0 || static_cast<std::size_t>(position) >= m->items.size())
            return error;
        return MRFROMSHORT(m->items[position].id);
    }
    case MM_ITEMPOSITIONFROMID: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(static_cast<USHORT>(MIT_NONE));
        return MRFROMSHORT(static_cast<USHORT>(position));
    }
    case MM_QUERYITEMATTR: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(0);
        return MRFROMSHORT(
            static_cast<USHORT>(MenuOf(holder)->items[position].attribute & SHORT1FROMMP(mp2)));
    }
    case MM_SETITEMATTR: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        USHORT mask = SHORT1FROMMP(mp2);
        USHORT data = SHORT2FROMMP(mp2);
        USHORT &attribute = MenuOf(holder)->items[position].attribute;
        attribute = static_cast<USHORT>((attribute & ~mask) | (data & mask));
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXT: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), TRUE, holder, position))
            return MRFROMLONG(0);
        return MRFROMLONG(static_cast<ULONG>(
            CopyOut(MenuOf(holder)->items[position].text, SHORT2FROMMP(mp1), static_cast<char *>(mp2))));
    }
    case MM_SETITEMTEXT: {
        HWND holder;
        std::size_t position;
        if (!Locate(hwnd, SHORT1FROMMP(mp1), TRUE, holder, position))
            return MRFROMLONG(FALSE);
        MenuOf(holder)->items[position].text = mp2 ? static_cast<const char *>(mp2) : "";
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    default:
        return nullptr;
    }
}

HWND BuildPullDown(HWND parent, USHORT id, HWND notify, HWND top, const MenuItemTemplate *items,
                   std::size_t count)
{
    HWND menu = NewMenuWindow(parent, id, notify, top, false);
    MenuExtra *m = MenuOf(menu);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate &t = items[i];
        MenuItemRecord item;
        item.id = t.id;
        item.style = t.afStyle;
        item.attribute = t.afAttribute;
        item.text = t.text ? t.text : "";
        if (t.submenu)
            item.submenu = BuildPullDown(menu, t.id, notify, top, t.submenu, t.submenuCount);
        m = MenuOf(menu);
        m->items.push_back(item);
    }
    return menu;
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
            Deliver(mm->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(menu)->id)),
                    MPFROMHWND(menu));
            if (MenuOf(menu))
                FillQMenu(menu, q);
        });
    }
    return m->menu;
}

HWND CreateSystemMenu(HWND top, HWND notify, bool minimisable)
{
    HWND sys = NewMenuWindow(top, FID_SYSMENU, notify, top, true);
    HWND pull = NewMenuWindow(sys, SC_SYSMENU, notify, top, true);
    struct Entry {
        USHORT id;
        const char *text;
        bool enabled;
    };
    // The items of a fixed-border frame's system menu; what cannot be done
    // to such a frame is there but disabled.
    const Entry entries[] = {
        {SC_RESTORE, "~Restore", false},
        {SC_MOVE, "~Move", true},
        {SC_SIZE, "~Size", false},
        {SC_MINIMIZE, "Mi~nimize", minimisable},
        {SC_MAXIMIZE, "Ma~ximize", false},
        {0, nullptr, false},
        {SC_CLOSE, "~Close", true},
        {0, nullptr, false},
        {SC_TASKMANAGER, "~Window list", true},
    };
    MenuExtra *p = MenuOf(pull);
    for (const Entry &e : entries) {
        MenuItemRecord item;
        item.id = e.id;
        if (!e.text) {
            item.style = MIS_SEPARATOR;
        } else {
            item.style = MIS_TEXT | MIS_SYSCOMMAND;
            item.text = e.text;
            item.attribute = e.enabled ? 0 : MIA_DISABLED;
        }
        p->items.push_back(item);
    }
    MenuItemRecord root;
    root.id = SC_SYSMENU;
    root.style = MIS_SUBMENU | MIS_BITMAP;
    root.submenu = pull;
    MenuOf(sys)->items.push_back(root);
    return sys;
}

HWND SystemPullDown(HWND top)
{
    HWND sys = WinWindowFromID(top, FID_SYSMENU);
    MenuExtra *m = MenuOf(sys);
    if (!m)
        return NULLHANDLE;
    for (const auto &item : m->items)
        if (item.id == SC_SYSMENU)
            return item.submenu;
    return NULLHANDLE;
}

HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t, QMenuBar *bar)
{
    HWND menu = BuildPullDown(frame, FID_MENU, notify, frame, t ? t->items : nullptr, t ? t->count : 0);
    MenuExtra *m = MenuOf(menu);
    m->bar = bar;
    m->systemPullDown = SystemPullDown(frame);
    Rebuild(menu);
    return menu;
}

QAction *ActionOfItem(HWND menu, USHORT id, QMenu **container)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return nullptr;
    QList<QAction *> actions;
    if (m->bar)
        actions = m->bar->actions();
    else
        actions = QtMenuOf(menu)->actions();
    // Actions follow the items one to one, except the bar's leading
    // system-menu entry and its skipped separators.
    std::size_t skip = (m->bar && m->systemPullDown) ? 1 : 0;
    std::size_t k = skip;
    for (const auto &item : m->items) {
        if ((item.style & MIS_SEPARATOR) && m->bar)
            continue;
        if (k >= static_cast<std::size_t>(actions.size()))
            break;
        if (item.id == id) {
            if (container)
                *container = m->bar ? nullptr : QtMenuOf(menu);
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

} // namespace pm

namespace pm
{

bool LocateMenuItem(HWND top, USHORT id, HWND &holder)
{
    std::size_t position;
    for (ULONG fid : {FID_MENU, FID_SYSMENU})
        if (HWND menu = WinWindowFromID(top, fid); menu && Locate(menu, id, true, holder, position))
            return true;
    return false;
}

bool IsActionBar(HWND menu)
{
    MenuExtra *m = MenuOf(menu);
    return m && m->bar;
}

} // namespace pm
