// Menus: the action bar and the system menu as menu windows.
//
// A menu window keeps its items (id, style, attributes, text, pull-down)
// and answers the MM_* messages (pmmenumodel.cpp); its native face (the
// frame's menu bar and its pull-downs, the system menu) is rebuilt from the
// items when they change or a pull-down is about to show, after WM_INITMENU
// has let the owner change them. Choosing an item posts WM_COMMAND
// (CMDSRC_MENU) to the owner, except the system commands, which Windows'
// own system menu carries out. The system menu shows Windows' own items
// (without Size and Maximize, which a fixed frame lacks) and then the items
// the program added (About).
#include <algorithm>
#include <map>

#include "platform/window/pmmenumodel.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

struct MenuExtra : MenuModel {
    void *native = nullptr; // the native menu (bar or pull-down)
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

MenuExtra *MenuOf(HWND hwnd)
{
    return ExtraOf<MenuExtra>(hwnd);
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

} // namespace

HWND CreateActionBar(HWND frame, HWND notify, const MenuTemplate *t)
{
    HWND menu = BuildActionBar(frame, notify, t);
    MenuOf(menu)->native = wn::CreateMenuBar();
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
    SendInitMenu(menu);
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
        SendInitMenu(holder);
    if ((m = MenuOf(holder)) != nullptr)
        PostCommand(m->notify, id, CMDSRC_MENU);
}

void ChooseMenuItem(HWND menu, USHORT id)
{
    MenuExtra *m = MenuOf(menu);
    if (!m)
        return;
    SendInitMenu(menu);
    if ((m = MenuOf(menu)) == nullptr)
        return;
    HWND holder;
    std::size_t position;
    if (!LocateItem(menu, id, true, holder, position))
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

std::unique_ptr<MenuModel> NewMenuData()
{
    return std::make_unique<MenuExtra>();
}

void RebuildMenu(HWND menu)
{
    Rebuild(menu);
}

void PullDownBuilt(HWND pullDown)
{
    MenuExtra *sub = MenuOf(pullDown);
    sub->native = wn::CreatePullDown();
    byNativeMenu[sub->native] = pullDown;
    Rebuild(pullDown);
}

} // namespace pm
