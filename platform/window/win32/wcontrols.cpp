// The Windows side of list boxes and entry fields: one Windows message each.
//
// LB_SETCOUNT is checked: a list box that cannot hold the count answers
// LB_ERRSPACE, and the contract's side then reports the list as not filled.
#include "platform/window/win32/wwin.h"

namespace wn
{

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
