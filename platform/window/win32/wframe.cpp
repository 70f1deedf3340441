// The Windows side of frames and menus: the frame window with its client
// filling it, native menus rebuilt from entries, and the system menu.
//
// The frame has a fixed border (no sizing, no maximise). Its close box,
// menu commands, activation and minimising are told to the contract's side;
// the client's WM_PAINT becomes Event::Paint with the device context.
#include "platform/window/win32/wwin.h"

namespace wn
{
namespace
{

const wchar_t frameClass[] = L"TallivarFrame";
const wchar_t clientClass[] = L"TallivarClient";
// The item data marking a menu item chosen by typing "&".
constexpr ULONG_PTR ampersandKeyMark = 0x26;

// The item of `menu` a typed "&" chooses, as WM_MENUCHAR answers: Windows
// takes "&&" for a plain "&", never a mnemonic.
LRESULT AmpersandItem(HMENU menu)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_STATE;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) &&
            info.dwItemData == ampersandKeyMark && !(info.fState & MFS_DISABLED))
            return MAKELRESULT(i, MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

// The item typed "&" chooses is drawn by the frame: a standard menu shows
// "&&" as a plain "&" and has no way to underline it. It is measured and
// drawn as the other items are: its text after the check-mark column in the
// menu font, the "&" underlined where the keyboard cues show the others'.
HFONT CreateMenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

// The text shown for an item's "&&"-and-mnemonic string, and where the
// lone "&" (written "&&") stands in it.
std::wstring Shown(const std::wstring &text, std::size_t &ampersandAt)
{
    std::wstring shown;
    ampersandAt = std::wstring::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == L'&' && ampersandAt == std::wstring::npos)
                ampersandAt = shown.size();
        }
        shown += text[i];
    }
    return shown;
}

// A standard item's text starts this far past the check-mark column and
// has this much room above and below it together, so the drawn item lines
// up with the items around it.
constexpr int checkGap = 4;
constexpr int textRoom = 4;

void MeasureAmpersandItem(HWND frame, MEASUREITEMSTRUCT &m)
{
    wchar_t text[256] = {};
    GetMenuStringW(GetMenu(frame), m.itemID, text, 256, MF_BYCOMMAND);
    std::size_t at = 0;
    const std::wstring shown = Shown(text, at);
    HDC dc = GetDC(frame);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(frame, dc);
    m.itemWidth = static_cast<UINT>(size.cx + checkGap);
    m.itemHeight = static_cast<UINT>(std::max<int>(tm.tmHeight + textRoom, GetSystemMetrics(SM_CYMENUCHECK)));
}

void DrawAmpersandItem(const DRAWITEMSTRUCT &d)
{
    HMENU menu = reinterpret_cast<HMENU>(d.hwndItem);
    wchar_t text[256] = {};
    GetMenuStringW(menu, d.itemID, text, 256, MF_BYCOMMAND);
    const bool selected = d.itemState & ODS_SELECTED, grayed = d.itemState & (ODS_GRAYED | ODS_DISABLED);
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(d.hDC, font);
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(grayed     ? COLOR_GRAYTEXT
                                    : selected ? COLOR_HIGHLIGHTTEXT
                                               : COLOR_MENUTEXT));
    RECT r = d.rcItem;
    r.left += GetSystemMetrics(SM_CXMENUCHECK) + checkGap;
    const UINT flags =
        DT_SINGLELINE | DT_VCENTER | DT_LEFT | ((d.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    DrawTextW(d.hDC, text, -1, &r, flags);
    std::size_t at = 0;
    const std::wstring shown = Shown(text, at);
    if (at != std::wstring::npos && !(d.itemState & ODS_NOACCEL)) {
        // The underline Windows would give a mnemonic there, cut to the
        // width of the "&": the text before it, then a prefixed letter at
        // least as wide, drawn as underline only.
        SIZE before{}, amp{};
        GetTextExtentPoint32W(d.hDC, shown.c_str(), static_cast<int>(at), &before);
        GetTextExtentPoint32W(d.hDC, L"&", 1, &amp);
        wchar_t wide = L'W';
        int widest = 0;
        for (wchar_t c : {L'W', L'M', L'@', L'_'}) {
            SIZE s{};
            GetTextExtentPoint32W(d.hDC, &c, 1, &s);
            if (s.cx > widest) {
                widest = s.cx;
                wide = c;
            }
        }
        // No "&" comes before the first lone one, so the text before it
        // needs no doubling.
        const std::wstring probe = shown.substr(0, at) + L'&' + wide;
        RECT u = r;
        u.right = std::min<LONG>(r.right, r.left + before.cx + std::min<LONG>(amp.cx, widest));
        DrawTextW(d.hDC, probe.c_str(), -1, &u, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_PREFIXONLY);
    }
    SelectObject(d.hDC, old);
    DeleteObject(font);
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        OnEvent(N(hwnd), Event::Paint, reinterpret_cast<std::intptr_t>(dc));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint fills what it must
    case WM_SETCURSOR:
        if (KeepWaitPointer())
            return TRUE;
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CLOSE:
        OnEvent(N(hwnd), Event::Close);
        return 0;
    case WM_ACTIVATE:
        OnEvent(N(hwnd), Event::Activate, LOWORD(wp) != WA_INACTIVE ? 1 : 0);
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp))
            if (HWND client = GetWindow(hwnd, GW_CHILD))
                SetFocus(client);
        return 0;
    case WM_SIZE:
        if (wp == SIZE_MINIMIZED)
            OnEvent(N(hwnd), Event::Minimised, 1);
        else if (wp == SIZE_RESTORED)
            OnEvent(N(hwnd), Event::Minimised, 0);
        if (HWND client = GetWindow(hwnd, GW_CHILD))
            MoveWindow(client, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND client = GetWindow(hwnd, GW_CHILD))
            SetFocus(client);
        return 0;
    case WM_COMMAND:
        if (lp == 0) {
            OnEvent(N(hwnd), Event::Command, LOWORD(wp), HIWORD(wp) == 1 ? 2 : 0);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) < 0xF000) {
            OnEvent(N(hwnd), Event::Command, static_cast<std::intptr_t>(wp), 1);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (KeepWaitPointer())
            return TRUE;
        break;
    case WM_MENUCHAR:
        if (LOWORD(wp) == L'&')
            return AmpersandItem(reinterpret_cast<HMENU>(lp));
        break;
    case WM_MEASUREITEM: {
        auto *m = reinterpret_cast<MEASUREITEMSTRUCT *>(lp);
        if (m && m->CtlType == ODT_MENU && m->itemData == ampersandKeyMark) {
            MeasureAmpersandItem(hwnd, *m);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto *d = reinterpret_cast<const DRAWITEMSTRUCT *>(lp);
        if (d && d->CtlType == ODT_MENU && d->itemData == ampersandKeyMark) {
            DrawAmpersandItem(*d);
            return TRUE;
        }
        break;
    }
    case WM_INITMENUPOPUP:
        OnEvent(N(hwnd), Event::InitMenu, static_cast<std::intptr_t>(wp), HIWORD(lp) ? 1 : 0);
        return 0;
    case 0x02E0: // WM_DPICHANGED: the suggested rectangle, then the new fonts
        if (const RECT *r = reinterpret_cast<const RECT *>(lp))
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        OnEvent(N(hwnd), Event::DpiChanged, LOWORD(wp));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
    if (!wc.hIcon)
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = frameClass;
    RegisterClassW(&wc);
    WNDCLASSW cc{};
    cc.style = CS_HREDRAW | CS_VREDRAW;
    cc.lpfnWndProc = ClientProc;
    cc.hInstance = Instance();
    cc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cc.lpszClassName = clientClass;
    RegisterClassW(&cc);
}

void Fill(HMENU menu, const std::vector<MenuEntry> &entries)
{
    for (const MenuEntry &e : entries) {
        UINT flags = MF_STRING;
        if (e.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (e.disabled)
            flags |= MF_GRAYED;
        if (e.checked)
            flags |= MF_CHECKED;
        if (e.submenu)
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(e.submenu), e.text.c_str());
        else
            AppendMenuW(menu, flags, e.id, e.text.c_str());
        if (e.ampersandKey) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA | MIIM_FTYPE;
            info.fType = MFT_OWNERDRAW;
            info.dwItemData = ampersandKeyMark;
            SetMenuItemInfoW(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE, &info);
        }
    }
}

} // namespace

void InitialiseCommonControls()
{
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&icc);
}

void *FontOfWindow(Native w)
{
    return reinterpret_cast<void *>(SendMessageW(W(w), WM_GETFONT, 0, 0));
}

void ChildRect(Native w, int &x, int &y, int &cx, int &cy)
{
    RECT r{};
    GetWindowRect(W(w), &r);
    MapWindowPoints(nullptr, GetParent(W(w)), reinterpret_cast<POINT *>(&r), 2);
    x = r.left;
    y = r.top;
    cx = r.right - r.left;
    cy = r.bottom - r.top;
}

Native CreateFrame(const std::wstring &title, bool titleBar, bool systemMenu, bool minimise, int x, int y,
                   int cx, int cy, Native *client)
{
    RegisterClasses();
    DWORD style = WS_OVERLAPPED | WS_CLIPCHILDREN;
    if (titleBar)
        style |= WS_CAPTION;
    else
        style |= WS_POPUP | WS_BORDER;
    if (systemMenu)
        style |= WS_SYSMENU;
    if (minimise)
        style |= WS_MINIMIZEBOX;
    HWND frame = CreateWindowExW(0, frameClass, title.c_str(), style, x, y, cx, cy, nullptr, nullptr,
                                 Instance(), nullptr);
    if (!frame)
        return nullptr;
    RECT r{};
    GetClientRect(frame, &r);
    HWND c = CreateWindowExW(0, clientClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, r.right, r.bottom,
                             frame, nullptr, Instance(), nullptr);
    if (client)
        *client = N(c);
    return N(frame);
}

void *CreateMenuBar()
{
    return ::CreateMenu();
}

void *CreatePullDown()
{
    return CreatePopupMenu();
}

void FillMenu(void *menu, const std::vector<MenuEntry> &entries)
{
    HMENU m = static_cast<HMENU>(menu);
    // Pull-downs stay: they are items' submenus, not destroyed with them.
    while (GetMenuItemCount(m) > 0)
        RemoveMenu(m, 0, MF_BYPOSITION);
    Fill(m, entries);
}

void DestroyMenu(void *menu)
{
    ::DestroyMenu(static_cast<HMENU>(menu));
}

void SetMenuBar(Native frame, void *bar)
{
    SetMenu(W(frame), static_cast<HMENU>(bar));
    DrawMenuBar(W(frame));
}

void FillSystemMenu(Native top, const std::vector<MenuEntry> &added)
{
    // Windows' own items stay (the menu may be open now); the program's
    // come after them and are replaced whole. Windows' items end with
    // Close, whatever its language.
    HMENU menu = GetSystemMenu(W(top), FALSE);
    if (!menu)
        return;
    // A fixed frame cannot be sized or maximised: those items go.
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    int count = GetMenuItemCount(menu);
    int ownEnd = 0;
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == SC_CLOSE)
            ownEnd = i + 1;
    while (GetMenuItemCount(menu) > ownEnd)
        RemoveMenu(menu, static_cast<UINT>(ownEnd), MF_BYPOSITION);
    Fill(menu, added);
}

void PopupSystemMenu(Native top)
{
    RECT r{};
    GetWindowRect(W(top), &r);
    HMENU menu = GetSystemMenu(W(top), FALSE);
    if (!menu)
        return;
    UINT id =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.top, 0, W(top), nullptr);
    if (id)
        PostMessageW(W(top), WM_SYSCOMMAND, id, 0);
}

} // namespace wn
