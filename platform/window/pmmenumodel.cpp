// The menu windows' model for every backend (pmmenumodel.h): the items,
// the MM_* messages, the system menu's items and the action bar built from
// its template.
#include "platform/window/pmmenumodel.h"
#include "platform/window/backend.h"

#include <algorithm>

namespace pm
{
namespace
{

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Makes the window record first and then hangs the backend's model on it. Callers use the model at
// once without a null test, so it must be attached before this returns.
HWND NewMenuWindow(HWND parent, ULONG id, HWND notify, HWND top, bool system)
{
    HWND h = CreateWindowRecord(WindowKind::Menu, parent, parent, id, 0, MenuProc, nullptr);
    std::unique_ptr<MenuModel> data = NewMenuData();
    data->notify = notify;
    data->top = top;
    data->system = system;
    Find(h)->extra = std::move(data);
    return h;
}

void Changed(HWND menu)
{
    // A pull-down of the bar changes the bar's face too.
    RebuildMenu(menu);
    // Looks one level up and no further: a change in a pull-down nested inside another rebuilds
    // the nested one, not the bar.
    if (WindowRecord *r = Find(menu))
        if (MenuModel *parent = MenuModelOf(r->parent); parent && parent->bar)
            RebuildMenu(r->parent);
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

// Answers the MM_* messages from the model. Where the second half of mp1 asks for a deep search,
// LocateItem may find the item in a pull-down; `holder`, not `hwnd`, is then the menu to read,
// change and rebuild, and positions count within it.
MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MenuModel *m = MenuModelOf(hwnd);
    if (!m)
        return nullptr;
    // As a USHORT the code -1 travels as 0xFFFF, so a caller has to read the result back as a
    // SHORT to see it negative.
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
        // A separator keeps an empty text even when the message brings one.
        if (mp2 && !(in->afStyle & MIS_SEPARATOR))
            item.text = static_cast<const char *>(mp2);
        // A negative position appends and one past the end is clamped: 10 in a menu of 3 items
        // inserts at 3, which is also the answer.
        std::size_t position =
            in->iPosition < 0 ? m->items.size() : std::min<std::size_t>(in->iPosition, m->items.size());
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(position), item);
        // A pull-down made elsewhere takes over this menu's receiver and top window, so its
        // messages go to the same place. Menus nested deeper in it keep their own.
        if (item.submenu)
            if (MenuModel *sub = MenuModelOf(item.submenu)) {
                sub->notify = m->notify;
                sub->top = m->top;
            }
        Changed(hwnd);
        return MRFROMSHORT(static_cast<USHORT>(position));
    }
    case MM_DELETEITEM: {
        HWND holder;
        std::size_t position;
        // When the item is not found nothing changes, and the answer is the present count.
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(static_cast<USHORT>(m->items.size()));
        MenuModel *h = MenuModelOf(holder);
        // The handle is copied before the erase, which destroys the record holding it. The
        // pull-down's window goes after its item, so the model does not list a destroyed menu.
        HWND submenu = h->items[position].submenu;
        h->items.erase(h->items.begin() + static_cast<std::ptrdiff_t>(position));
        if (submenu)
            DestroyWindowTree(submenu);
        Changed(holder);
        // The count is that of the menu asked, even when the item came out of one of its
        // pull-downs.
        return MRFROMSHORT(static_cast<USHORT>(MenuModelOf(hwnd)->items.size()));
    }
    case MM_QUERYITEM: {
        HWND holder;
        std::size_t position;
        auto *out = static_cast<MENUITEM *>(mp2);
        if (!out || !LocateItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        FillMenuItem(MenuModelOf(holder)->items[position], static_cast<SHORT>(position), out);
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
        auto *in = static_cast<const MENUITEM *>(mp2);
        HWND holder;
        std::size_t position;
        // The id comes from the MENUITEM, not from mp1, which gives just the search depth.
        if (!in || !LocateItem(hwnd, in->id, SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        // The item keeps its id, text and position; the text has its own message, MM_SETITEMTEXT.
        MenuItemRecord &item = MenuModelOf(holder)->items[position];
        item.style = in->afStyle;
        item.attribute = in->afAttribute;
        item.submenu = in->hwndSubMenu;
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT:
        return MRFROMSHORT(static_cast<USHORT>(m->items.size()));
    // Counts this menu's own items, separators included, and does not go into pull-downs.
    case MM_ITEMIDFROMPOSITION: {
        SHORT position = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (position < 0 || static_cast<std::size_t>(position) >= m->items.size())
            return error;
        return MRFROMSHORT(m->items[position].id);
    }
    case MM_ITEMPOSITIONFROMID: {
        HWND holder;
        std::size_t position;
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(static_cast<USHORT>(MIT_NONE));
        return MRFROMSHORT(static_cast<USHORT>(position));
    }
    case MM_QUERYITEMATTR: {
        HWND holder;
        std::size_t position;
        // An item not found answers 0, the same as one with none of the asked bits set.
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMSHORT(0);
        return MRFROMSHORT(
            static_cast<USHORT>(MenuModelOf(holder)->items[position].attribute & SHORT1FROMMP(mp2)));
    }
    case MM_SETITEMATTR: {
        HWND holder;
        std::size_t position;
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, holder, position))
            return MRFROMLONG(FALSE);
        USHORT mask = SHORT1FROMMP(mp2);
        USHORT data = SHORT2FROMMP(mp2);
        USHORT &attribute = MenuModelOf(holder)->items[position].attribute;
        // Bits outside the mask stay as they are: attribute 0x2001 with mask 0x2000 and data 0
        // becomes 0x0001.
        attribute = static_cast<USHORT>((attribute & ~mask) | (data & mask));
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXT: {
        HWND holder;
        std::size_t position;
        // The search is deep without being asked, because the second half of mp1 holds the buffer
        // size here.
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), TRUE, holder, position))
            return MRFROMLONG(0);
        return MRFROMLONG(static_cast<ULONG>(
            CopyOut(MenuModelOf(holder)->items[position].text, SHORT2FROMMP(mp1), static_cast<char *>(mp2))));
    }
    case MM_SETITEMTEXT: {
        HWND holder;
        std::size_t position;
        if (!LocateItem(hwnd, SHORT1FROMMP(mp1), TRUE, holder, position))
            return MRFROMLONG(FALSE);
        MenuModelOf(holder)->items[position].text = mp2 ? static_cast<const char *>(mp2) : "";
        Changed(holder);
        return MRFROMLONG(TRUE);
    }
    default:
        return nullptr;
    }
}

// Builds a menu window and, by recursion, its pull-downs from a template. The window comes first
// because each pull-down needs it as parent. Items go straight into the model without a rebuild
// for each, so the face of the outermost menu is left to the caller.
HWND BuildPullDown(HWND parent, USHORT id, HWND notify, HWND top, const MenuItemTemplate *items,
                   std::size_t count)
{
    HWND menu = NewMenuWindow(parent, id, notify, top, false);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate &t = items[i];
        MenuItemRecord item;
        item.id = t.id;
        item.style = t.afStyle;
        item.attribute = t.afAttribute;
        item.text = t.text ? t.text : "";
        if (t.submenu) {
            item.submenu = BuildPullDown(menu, t.id, notify, top, t.submenu, t.submenuCount);
            // Called once the pull-down has all its items, nested ones included, and before the
            // item that opens it joins this menu.
            PullDownBuilt(item.submenu);
        }
        MenuModelOf(menu)->items.push_back(item);
    }
    return menu;
}

} // namespace

MenuModel *MenuModelOf(HWND menu)
{
    return ExtraOf<MenuModel>(menu);
}

// Looks through the menu's own items before going into any pull-down, so a match on this level
// wins over a deeper one, and the first of duplicates wins. When it returns false, `holder` and
// `position` are not set and must not be read.
bool LocateItem(HWND menu, USHORT id, bool deep, HWND &holder, std::size_t &position)
{
    MenuModel *m = MenuModelOf(menu);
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
            if (item.submenu && LocateItem(item.submenu, id, true, holder, position))
                return true;
    return false;
}

void SendInitMenu(HWND menu)
{
    // Does nothing for a window without a menu model. The receiver gets the menu's id and its
    // handle, so it can tell which pull-down is opening.
    if (MenuModel *m = MenuModelOf(menu))
        Deliver(m->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(menu)->id)), MPFROMHWND(menu));
}

HWND CreateSystemMenu(HWND top, HWND notify, bool minimisable)
{
    HWND sys = NewMenuWindow(top, FID_SYSMENU, notify, top, true);
    // The pull-down's window has the same id as the single item that opens it, SC_SYSMENU, which
    // is the id WM_INITMENU reports for it.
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
    MenuModel *p = MenuModelOf(pull);
    for (const Entry &e : entries) {
        MenuItemRecord item;
        item.id = e.id;
        // An entry without text stands for a separator. Its id is 0, so separators cannot be told
        // apart by id.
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
    MenuModelOf(sys)->items.push_back(root);
    // The items were pushed straight into the model, so the pull-down's face is built here, once,
    // when they are all there.
    RebuildMenu(pull);
    return sys;
}

// A null template gives an empty bar, still with its window and model.
HWND BuildActionBar(HWND frame, HWND notify, const MenuTemplate *t)
{
    HWND menu = BuildPullDown(frame, FID_MENU, notify, frame, t ? t->items : nullptr, t ? t->count : 0);
    MenuModel *m = MenuModelOf(menu);
    m->bar = true;
    // Looks up the frame's system menu now and keeps the handle, so CreateSystemMenu has to run
    // before this; otherwise the bar holds NULLHANDLE.
    m->systemPullDown = SystemPullDown(frame);
    return menu;
}

HWND SystemPullDown(HWND top)
{
    HWND sys = WinWindowFromID(top, FID_SYSMENU);
    MenuModel *m = MenuModelOf(sys);
    if (!m)
        return NULLHANDLE;
    for (const auto &item : m->items)
        if (item.id == SC_SYSMENU)
            return item.submenu;
    return NULLHANDLE;
}

bool LocateMenuItem(HWND top, USHORT id, HWND &holder)
{
    std::size_t position;
    // The action bar is searched first, so it wins when both menus hold the id. A menu the window
    // does not have is skipped.
    for (ULONG fid : {FID_MENU, FID_SYSMENU})
        if (HWND menu = WinWindowFromID(top, fid); menu && LocateItem(menu, id, true, holder, position))
            return true;
    return false;
}

bool IsActionBar(HWND menu)
{
    MenuModel *m = MenuModelOf(menu);
    return m && m->bar;
}

} // namespace pm
