// The Windows side of dialogs: the in-memory dialog template built from a
// DialogSpec, the dialog made from it, and its procedure, which tells the
// contract's side what its controls report.
//
// The template holds the controls' classes, styles, ids and texts in tab
// order, each item aligned to four bytes as Windows requires. Its
// coordinates are dialog units of Windows' own dialog font, which are not
// ours: the dialog places every control in pixels in WM_INITDIALOG, before
// it is ever shown, and sizes itself so that its client area is exactly the
// template's.
#include "platform/window/win32/wwin.h"

#include <cstring>

namespace wn
{
namespace
{

constexpr WORD buttonAtom = 0x0080, editAtom = 0x0081, staticAtom = 0x0082, listAtom = 0x0083;

class TemplateWriter
{
  public:
    std::vector<unsigned char> bytes;

    void Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    void Word(WORD w)
    {
        bytes.push_back(static_cast<unsigned char>(w & 0xFF));
        bytes.push_back(static_cast<unsigned char>(w >> 8));
    }
    void Dword(DWORD d)
    {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    void String(const std::wstring &s)
    {
        for (wchar_t c : s)
            Word(static_cast<WORD>(c));
        Word(0);
    }
};

DWORD StyleOf(const ControlSpec &c)
{
    DWORD style = WS_CHILD;
    if (c.visible)
        style |= WS_VISIBLE;
    if (c.disabled)
        style |= WS_DISABLED;
    if (c.tabStop)
        style |= WS_TABSTOP;
    if (c.group)
        style |= WS_GROUP;
    switch (c.kind) {
    case Control::Static:
        style |= SS_NOPREFIX | (c.align == 1 ? SS_CENTER : c.align == 2 ? SS_RIGHT : SS_LEFT);
        // A line without DT_WORDBREAK is one line, vertically centred with
        // DT_VCENTER; a text that breaks at words keeps its lines.
        if (!c.wordBreak && c.align == 0)
            style = (style & ~DWORD(SS_TYPEMASK)) | SS_LEFTNOWORDWRAP;
        if (c.verticalCentre && !c.wordBreak)
            style |= SS_CENTERIMAGE;
        break;
    case Control::Icon:
        style |= SS_ICON | SS_REALSIZEIMAGE;
        break;
    case Control::Edit:
        style |= ES_AUTOHSCROLL | (c.align == 1 ? ES_CENTER : c.align == 2 ? ES_RIGHT : ES_LEFT);
        if (c.readOnly)
            style |= ES_READONLY;
        if (c.password)
            style |= ES_PASSWORD;
        if (c.border)
            style |= WS_BORDER;
        break;
    case Control::ListBox:
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | LBS_HASSTRINGS;
        if (c.horizontalScroll)
            style |= WS_HSCROLL;
        break;
    case Control::VirtualList:
        // The rows live in the list store: no strings in the list box, each
        // row drawn from the store when it shows.
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | LBS_NODATA | LBS_OWNERDRAWFIXED;
        if (c.horizontalScroll)
            style |= WS_HSCROLL;
        break;
    case Control::Button:
        style |= c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        break;
    }
    return style;
}

WORD AtomOf(Control kind)
{
    switch (kind) {
    case Control::Static:
    case Control::Icon:
        return staticAtom;
    case Control::Edit:
        return editAtom;
    case Control::ListBox:
    case Control::VirtualList:
        return listAtom;
    case Control::Button:
        return buttonAtom;
    }
    return staticAtom;
}

DWORD DialogStyle(const DialogSpec &spec)
{
    DWORD style = WS_POPUP | WS_CLIPSIBLINGS | DS_MODALFRAME | DS_NOIDLEMSG;
    if (spec.titled)
        style |= WS_CAPTION;
    if (spec.systemMenu)
        style |= WS_SYSMENU;
    return style;
}

HICON IconFromIco(const unsigned char *bytes, std::size_t size, int pixels)
{
    // An ICO file: a 6-byte header and 16-byte entries; LookupIconIdFromDirectoryEx
    // takes the header and entries as a resource directory when each entry's
    // last field (the offset) is read as its id, so pick by size ourselves.
    if (!bytes || size < 6)
        return nullptr;
    int count = bytes[4] | (bytes[5] << 8);
    const unsigned char *best = nullptr;
    int bestDiff = 1 << 30;
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(size); ++i) {
        const unsigned char *e = bytes + 6 + 16 * i;
        int w = e[0] ? e[0] : 256;
        int diff = w >= pixels ? w - pixels : 2 * (pixels - w);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = e;
        }
    }
    if (!best)
        return nullptr;
    DWORD length = best[8] | (best[9] << 8) | (best[10] << 16) | (static_cast<DWORD>(best[11]) << 24);
    DWORD offset = best[12] | (best[13] << 8) | (best[14] << 16) | (static_cast<DWORD>(best[15]) << 24);
    if (offset > size || length > size - offset)
        return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE *>(bytes + offset), length, TRUE, 0x00030000, pixels,
                                    pixels, LR_DEFAULTCOLOR);
}

void Lay(HWND dialog, const DialogSpec &spec)
{
    RECT outer{0, 0, spec.cx, spec.cy};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, spec.x, spec.y, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (spec.font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(spec.font), FALSE);
    for (const ControlSpec &c : spec.controls) {
        HWND control = GetDlgItem(dialog, static_cast<int>(c.id));
        if (!control)
            continue;
        void *font = c.font ? c.font : spec.font;
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(control, nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.kind == Control::Icon) {
            int side = c.cx < c.cy ? c.cx : c.cy;
            if (HICON icon = IconFromIco(c.icon, c.iconSize, side))
                SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            SetWindowPos(control, nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (c.kind == Control::ListBox || c.kind == Control::VirtualList)
            TrackThumbInFull(control);
        if (c.kind == Control::VirtualList && font) {
            double average;
            int height;
            FontMetrics(font, average, height);
            SendMessageW(control, LB_SETITEMHEIGHT, 0, height + 2);
        }
    }
}

void DrawRow(const DRAWITEMSTRUCT &d)
{
    HDC dc = d.hDC;
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    if (d.itemID != static_cast<UINT>(-1)) {
        FillRect(dc, d.rcItem.left, d.rcItem.top, d.rcItem.right, d.rcItem.bottom,
                 selected
                     ? Rgb{GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                           GetBValue(GetSysColor(COLOR_HIGHLIGHT))}
                     : WindowColour());
        std::wstring text;
        if (OnRowText(N(d.hwndItem), static_cast<long>(d.itemID), text)) {
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(d.hwndItem, WM_GETFONT, 0, 0)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT r = d.rcItem;
            r.left += 2;
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
            SelectObject(dc, old);
        }
    }
    if (d.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &d.rcItem);
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        Lay(hwnd, *reinterpret_cast<const DialogSpec *>(lp));
        return FALSE; // the contract's side gives the focus
    case WM_COMMAND: {
        if (!lp)
            return TRUE;
        Native control = N(reinterpret_cast<HWND>(lp));
        switch (HIWORD(wp)) {
        case BN_CLICKED:
            OnEvent(control, Event::Clicked);
            break;
        case LBN_SELCHANGE:
            OnEvent(control, Event::Selected);
            break;
        case LBN_DBLCLK:
            OnEvent(control, Event::Entered);
            break;
        case EN_CHANGE:
            OnEvent(control, Event::Changed);
            break;
        case EN_SETFOCUS:
        case LBN_SETFOCUS:
            OnEvent(control, Event::FocusIn);
            break;
        case EN_KILLFOCUS:
        case LBN_KILLFOCUS:
            OnEvent(control, Event::FocusOut);
            break;
        default:
            break;
        }
        return TRUE;
    }
    case WM_CLOSE:
        OnEvent(N(hwnd), Event::Close);
        return TRUE;
    case WM_SETCURSOR:
        if (KeepWaitPointer()) {
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_ACTIVATE:
        OnEvent(N(hwnd), Event::Activate, LOWORD(wp) != WA_INACTIVE ? 1 : 0);
        return FALSE;
    case WM_DRAWITEM:
        DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT *>(lp));
        return TRUE;
    case WM_MEASUREITEM:
        // Set again with the list's own font once it has one.
        reinterpret_cast<MEASUREITEMSTRUCT *>(lp)->itemHeight = 16;
        return TRUE;
    case 0x02E0: // WM_DPICHANGED
        OnEvent(N(hwnd), Event::DpiChanged, LOWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::vector<unsigned char> BuildDialogTemplate(const DialogSpec &spec)
{
    TemplateWriter t;
    t.Dword(DialogStyle(spec));
    t.Dword(0);
    t.Word(static_cast<WORD>(spec.controls.size()));
    for (int i = 0; i < 4; ++i)
        t.Word(static_cast<WORD>(i < 2 ? 0 : 100)); // x, y, cx, cy: placed later
    t.Word(0);                                      // no menu
    t.Word(0);                                      // the dialog class
    t.String(spec.title);
    for (const ControlSpec &c : spec.controls) {
        t.Align();
        t.Dword(StyleOf(c));
        t.Dword(0);
        for (int i = 0; i < 4; ++i)
            t.Word(static_cast<WORD>(i < 2 ? 0 : 10));
        t.Word(static_cast<WORD>(c.id));
        t.Word(0xFFFF);
        t.Word(AtomOf(c.kind));
        t.String(c.kind == Control::Icon ? std::wstring() : c.text);
        t.Word(0); // no creation data
    }
    return t.bytes;
}

Native CreateDialogFrom(const DialogSpec &spec, Native owner)
{
    std::vector<unsigned char> bytes = BuildDialogTemplate(spec);
    // The template must start on a four-byte boundary: copy it into DWORDs.
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return N(CreateDialogIndirectParamW(Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(aligned.data()),
                                        W(owner), DialogProc, reinterpret_cast<LPARAM>(&spec)));
}

Native ControlOf(Native dialog, unsigned id)
{
    return N(GetDlgItem(W(dialog), static_cast<int>(id)));
}

} // namespace wn
