// The Windows side of list boxes and entry fields: one Windows message each.
//
// LB_SETCOUNT is checked: a list box that cannot hold the count answers
// LB_ERRSPACE, and the contract's side then reports the list as not filled.
//
// A dragged thumb: WM_VSCROLL carries only 16 bits of the thumb's position,
// and a round list has up to millions of rows, so each list box takes the
// position of a thumb being dragged (and let go) from its scroll bar in
// full (SIF_TRACKPOS) and shows that row at the top itself, whatever the
// list box would make of the 16 bits.
#include "platform/window/win32/wwin.h"

namespace wn
{
namespace
{

constexpr UINT_PTR THUMB_SUBCLASS_ID = 0x7B0B;

LRESULT CALLBACK ThumbProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_VSCROLL && (LOWORD(wp) == SB_THUMBTRACK || LOWORD(wp) == SB_THUMBPOSITION)) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        // Only a position the bar holds that the message's 16 bits agree
        // with: a message of other origin goes to the list box as it is.
        if (GetScrollInfo(w, SB_VERT, &info) && info.nTrackPos >= 0 &&
            (static_cast<unsigned>(info.nTrackPos) & 0xFFFF) == HIWORD(wp)) {
            SendMessageW(w, LB_SETTOPINDEX, static_cast<WPARAM>(info.nTrackPos), 0);
            return 0;
        }
        // Let go where the drag last showed, should the bar no longer hold
        // the tracked position: that row is at the top already.
        LRESULT top = SendMessageW(w, LB_GETTOPINDEX, 0, 0);
        if (LOWORD(wp) == SB_THUMBPOSITION && top > 0xFFFF &&
            (static_cast<unsigned>(top) & 0xFFFF) == HIWORD(wp))
            return 0;
    } else if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(w, ThumbProc, THUMB_SUBCLASS_ID);
    }
    return DefSubclassProc(w, msg, wp, lp);
}

} // namespace

void TrackThumbInFull(HWND list)
{
    SetWindowSubclass(list, ThumbProc, THUMB_SUBCLASS_ID, 0);
}

bool ListSetCount(Native list, std::size_t count)
{
    LRESULT r = SendMessageW(W(list), LB_SETCOUNT, static_cast<WPARAM>(count), 0);
    return r != LB_ERR && r != LB_ERRSPACE;
}

bool ListInsert(Native list, std::size_t at, const std::wstring &text)
{
    LRESULT r = SendMessageW(W(list), LB_INSERTSTRING, static_cast<WPARAM>(at),
                             reinterpret_cast<LPARAM>(text.c_str()));
    return r != LB_ERR && r != LB_ERRSPACE;
}

void ListDelete(Native list, std::size_t at)
{
    SendMessageW(W(list), LB_DELETESTRING, static_cast<WPARAM>(at), 0);
}

void ListReset(Native list)
{
    SendMessageW(W(list), LB_RESETCONTENT, 0, 0);
}

long ListSelection(Native list)
{
    LRESULT r = SendMessageW(W(list), LB_GETCURSEL, 0, 0);
    return r == LB_ERR ? -1 : static_cast<long>(r);
}

void ListSelect(Native list, long row)
{
    SendMessageW(W(list), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

long ListCaret(Native list)
{
    LRESULT r = SendMessageW(W(list), LB_GETCARETINDEX, 0, 0);
    return r == LB_ERR ? -1 : static_cast<long>(r);
}

long ListTop(Native list)
{
    LRESULT r = SendMessageW(W(list), LB_GETTOPINDEX, 0, 0);
    return r == LB_ERR ? 0 : static_cast<long>(r);
}

void ListSetTop(Native list, long row)
{
    SendMessageW(W(list), LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

std::size_t ListCount(Native list)
{
    LRESULT r = SendMessageW(W(list), LB_GETCOUNT, 0, 0);
    return r == LB_ERR ? 0 : static_cast<std::size_t>(r);
}

std::wstring ListText(Native list, std::size_t row)
{
    LRESULT n = SendMessageW(W(list), LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (n == LB_ERR)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    n = SendMessageW(W(list), LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == LB_ERR ? 0 : static_cast<std::size_t>(n));
    return text;
}

void ListRepaint(Native list)
{
    InvalidateRect(W(list), nullptr, TRUE);
}

void ListSetExtent(Native list, int pixels)
{
    SendMessageW(W(list), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
}

int TextWidth(void *font, const std::wstring &text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font ? SelectObject(dc, static_cast<HFONT>(font)) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

void EditSetLimit(Native edit, int characters)
{
    SendMessageW(W(edit), EM_SETLIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void EditSelect(Native edit, int from, int to)
{
    SendMessageW(W(edit), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

void EditSetReadOnly(Native edit, bool readOnly)
{
    SendMessageW(W(edit), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool EditReadOnly(Native edit)
{
    return (GetWindowLongPtrW(W(edit), GWL_STYLE) & ES_READONLY) != 0;
}

} // namespace wn
