// Menus: the action bar and the system menu as menu windows.
//
// A menu window keeps its items (id, style, attributes, text, pull-down)
// and answers the MM_* messages, as in the Qt backend; its native face (the
// frame's menu bar and its pull-downs, the system menu) is rebuilt from the
// items when they change or a pull-down is about to show, after WM_INITMENU
// has let the owner change them. Choosing an item posts WM_COMMAND
// (CMDSRC_MENU) to the owner, except the system commands, which Windows'
// own system menu carries out. The system menu shows Windows' own items
// (without Size and Maximize, which a fixed frame lacks) and then the items
// the program added (About).
#include <algorithm>
#include <map>

#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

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
    void *native = nullptr;           // the native menu (bar or pull-down)
    bool bar = false;
    ~MenuExtra() override
    {
        // A pull-down goes with the bar that holds it; the bar leaves its
        // frame first.
        if (native && bar) {
            if (void *frame = NativeOf(top))
                wn::SetMenuBar(frame, nullptr);
            wn::DestroyMenu(native);
        }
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

std::map<void *, HWND> byNativeMenu;

std::vector<wn::MenuEntry> EntriesOf(HWND menu, bool programOnly)
{
    std::vector<wn::MenuEntry> out;
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return out;
    for (const auto &item : m->items) {
        if (programOnly && (item.style & MIS_SYSCOMMAND))
            continue;
        wn::MenuEntry e;
        e.id = item.id;
        e.separator = (item.style & MIS_SEPARATOR) != 0;
        e.disabled = (item.attribute & MIA_DISABLED) != 0;
        e.checked = (item.attribute & MIA_CHECKED) != 0;
        e.text = MnemonicText(item.text.c_str());
        e.ampersandKey = item.text.find("~&") != std::string::npos;
        if (MenuExtra *sub = MenuOf(item.submenu))
            e.submenu = sub->native;
        out.push_back(e);
    }
    // Windows' own items come first: a separator leads the program's.
    if (programOnly && !out.empty() && !out.front().separator)
        out.insert(out.begin(), wn::MenuEntry{0, L"", true, false, false, nullptr});
    if (programOnly) {
        // Two separators in a row (the program's own first item is one) show as one.
        if (out.size() > 1 && out[0].separator && out[1].separator)
            out.erase(out.begin());
    }
    return out;
}

void Rebuild(HWND menu)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    if (m->system) {
        if (void *top = NativeOf(m->top))
            wn::FillSystemMenu(top, EntriesOf(menu, true));
        return;
    }
    if (m->native)
        wn::FillMenu(m->native, EntriesOf(menu, false));
    if (m->bar)
        wn::SetMenuBar(NativeOf(m->top), m->native);
}

void Changed(HWND menu)
{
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
        if (t.submenu) {
            item.submenu = BuildPullDown(menu, t.id, notify, top, t.submenu, t.submenuCount);
            MenuExtra *sub = MenuOf(item.submenu);
            sub->native = wn::CreatePullDown();
            byNativeMenu[sub->native] = item.submenu;
            Rebuild(item.submenu);
        }
        m = MenuOf(menu);
        m->items.push_back(item);
    }
    return menu;
}

} // namespace

HWND CreateSystemMenu(HWND top, HWND notify, bool minimisable)
{
    HWND sys = NewMenuWindow(top, FID_SYSMENU, notify, top, true);
    // The fixed-border frame's items, as the old system had them; Windows
    // shows its own for them, and the program's additions after.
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
    Rebuild(pull);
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

HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t)
{
    HWND menu = BuildPullDown(frame, FID_MENU, notify, frame, t ? t->items : nullptr, t ? t->count : 0);
    MenuExtra *m = MenuOf(menu);
    m->bar = true;
    m->native = wn::CreateMenuBar();
    m->systemPullDown = SystemPullDown(frame);
    Rebuild(menu);
    return menu;
}

void MenuOpening(HWND top, void *native, bool system)
{
    HWND menu = system ? SystemPullDown(top) : NULLHANDLE;
    if (!system) {
        auto it = byNativeMenu.find(native);
        menu = it == byNativeMenu.end() ? NULLHANDLE : it->second;
    }
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    Deliver(m->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(menu)->id)), MPFROMHWND(menu));
    Rebuild(menu);
}

void MenuCommand(HWND top, USHORT id, bool system)
{
    HWND holder;
    if (!LocateMenuItem(top, id, holder))
        return;
    (void)system;
    MenuExtra *m = MenuOf(holder);
    if (!m)
        return;
    // An action-bar command opens no pull-down, yet the owner hears the
    // menu being used first, as for a pull-down.
    if (m->bar)
        Deliver(m->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(holder)->id)),
                MPFROMHWND(holder));
    if ((m = MenuOf(holder)) != nullptr)
        PostCommand(m->notify, id, CMDSRC_MENU);
}

void ChooseMenuItem(HWND menu, USHORT id)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    Deliver(m->notify, WM_INITMENU, MPFROMSHORT(static_cast<USHORT>(Find(menu)->id)), MPFROMHWND(menu));
    if ((m = MenuOf(menu)) == nullptr)
        return;
    HWND holder;
    std::size_t position;
    if (!Locate(menu, id, true, holder, position))
        return;
    const MenuItemRecord &item = MenuOf(holder)->items[position];
    if (item.attribute & MIA_DISABLED)
        return;
    if (m->system && (item.style & MIS_SYSCOMMAND)) {
        if (id == SC_CLOSE)
            WinPostMsg(m->notify, WM_CLOSE, nullptr, nullptr);
        else if (id == SC_MINIMIZE && NativeOf(m->top))
            wn::Minimise(NativeOf(m->top), true);
        else if (id == SC_RESTORE && NativeOf(m->top))
            wn::Minimise(NativeOf(m->top), false);
        return;
    }
    PostCommand(m->notify, id, CMDSRC_MENU);
}

void ShowSystemMenu(HWND top)
{
    if (void *w = NativeOf(top); w && SystemPullDown(top)) {
        Rebuild(SystemPullDown(top));
        wn::PopupSystemMenu(w);
    }
}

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
