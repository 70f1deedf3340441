// The list box control on the contract's side: its items are kept by an
// ItemStore (liststore.h), in order, and the native list box shows them.
//
// Two kinds of native list: a list of names is a standard list box holding
// its strings (what a screen reader reads row by row), kept in the store's
// order item by item; a list of round lines (a list in the character-cell
// font) is a virtual list, an owner-drawn LBS_NODATA list box told only its
// count (LB_SETCOUNT) and drawing each row it shows from the store, so a
// million lines are held once, in the store's block, or, fed by a row
// source (LM_SETROWSOURCE), not held at all: a row is formatted to paint it.
//
// Orders as in the Qt backend: LIT_SORTASCENDING names without regard to
// letter case, LIT_SORTDESCENDING by bytes, greatest first.
// Selection, as single-selection list boxes have always worked: with
// nothing selected, Down, Up and Home select the keyboard cursor's row (the
// first of a fresh list), End the last.
#include <cstring>
#include <limits>

#include "platform/window/liststore.h"
#include "platform/window/pmlistproc.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

struct ListExtra : WindowExtra {
    ItemStore items;
    bool isVirtual = false;
    void *font = nullptr;
    int extent = 0; // the widest row's width, for the horizontal scroll bar
};

void Measure(HWND hwnd, const char *candidate)
{
    WindowRecord *r = Find(hwnd);
    auto *x = ExtraOf<ListExtra>(hwnd);
    if (!r || !x || !candidate)
        return;
    int width = wn::TextWidth(x->font, Widen437(candidate)) + 8;
    if (width > x->extent) {
        x->extent = width;
        wn::ListSetExtent(r->native, width);
    }
}

// Shows the store whole again: the virtual list's count, or every string.
bool Refill(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    auto *x = ExtraOf<ListExtra>(hwnd);
    if (x->isVirtual) {
        bool ok = wn::ListSetCount(r->native, x->items.size());
        wn::ListRepaint(r->native);
        return ok;
    }
    wn::ListReset(r->native);
    for (std::size_t i = 0; i < x->items.size(); ++i)
        if (!wn::ListInsert(r->native, i, Widen437(x->items.at(i))))
            return false;
    return true;
}

bool ShowInserted(HWND hwnd, std::size_t at)
{
    WindowRecord *r = Find(hwnd);
    auto *x = ExtraOf<ListExtra>(hwnd);
    if (x->isVirtual) {
        long selected = wn::ListSelection(r->native);
        bool ok = wn::ListSetCount(r->native, x->items.size());
        if (selected >= 0)
            wn::ListSelect(r->native, selected >= static_cast<long>(at) ? selected + 1 : selected);
        wn::ListRepaint(r->native);
        return ok;
    }
    return wn::ListInsert(r->native, at, Widen437(x->items.at(at)));
}

std::size_t AddBlock(HWND hwnd, LBOXBLOCK &block, LONG where)
{
    auto *x = ExtraOf<ListExtra>(hwnd);
    const char *longest = nullptr;
    const std::size_t n = AddBlockAt(x->items, block, where, longest);
    if (!Refill(hwnd))
        return 0; // the list box could not hold them: nothing shows
    Measure(hwnd, longest);
    return n;
}

MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord *r = Find(hwnd);
    auto *x = ExtraOf<ListExtra>(hwnd);
    if (!r || !x || !r->native)
        return nullptr;
    const MRESULT error = MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(LIT_ERROR)));
    const std::size_t count = x->items.size();
    if (MRESULT answer; AnswerFromStore(x->items, msg, mp1, mp2, answer))
        return answer;
    switch (msg) {
    case LM_INSERTITEM: {
        std::string text = mp2 ? static_cast<const char *>(mp2) : "";
        std::size_t at;
        if (!InsertPosition(x->items, mp1, text.c_str(), at))
            return error;
        x->items.insert(at, text);
        if (!ShowInserted(hwnd, at)) {
            x->items.erase(at);
            return error;
        }
        Measure(hwnd, text.c_str());
        return MRFROMLONG(static_cast<ULONG>(at));
    }
    case LM_INSERTMULTITEMS:
    case LM_INSERTITEMBLOCK:
        return InsertBlock(msg, mp1, mp2,
                           [hwnd](LBOXBLOCK &block, LONG where) { return AddBlock(hwnd, block, where); });
    case LM_SETROWSOURCE: {
        std::string longest;
        const std::size_t n = SetRowSource(x->items, mp2, longest);
        x->extent = 0;
        wn::ListSetExtent(r->native, 0);
        if (!Refill(hwnd)) {
            x->items.clear(); // the list box could not hold them: nothing shows
            Refill(hwnd);
            return MRFROMLONG(0);
        }
        Measure(hwnd, longest.c_str());
        return MRFROMLONG(static_cast<ULONG>(n));
    }
    case LM_DELETEITEM: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(static_cast<ULONG>(count));
        x->items.erase(static_cast<std::size_t>(index));
        if (x->isVirtual) {
            wn::ListSetCount(r->native, x->items.size());
            wn::ListRepaint(r->native);
        } else {
            wn::ListDelete(r->native, static_cast<std::size_t>(index));
        }
        return MRFROMLONG(static_cast<ULONG>(x->items.size()));
    }
    case LM_DELETEALL:
        x->items.clear();
        x->extent = 0;
        wn::ListSetExtent(r->native, 0);
        Refill(hwnd);
        return MRFROMLONG(TRUE);
    case LM_SETITEMTEXT: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(FALSE);
        const char *text = mp2 ? static_cast<const char *>(mp2) : "";
        x->items.set(static_cast<std::size_t>(index), text);
        long selected = wn::ListSelection(r->native);
        if (!x->isVirtual) {
            wn::ListDelete(r->native, static_cast<std::size_t>(index));
            wn::ListInsert(r->native, static_cast<std::size_t>(index), Widen437(text));
            if (selected == index)
                wn::ListSelect(r->native, selected);
        }
        wn::ListRepaint(r->native);
        Measure(hwnd, text);
        return MRFROMLONG(TRUE);
    }
    case LM_SELECTITEM: {
        LONG index = IndexFrom(mp1, count, true);
        bool select = LONGFROMMP(mp2) != 0;
        long before = wn::ListSelection(r->native);
        if (index == LIT_NONE && !select) {
            wn::ListSelect(r->native, -1);
        } else if (index < 0) {
            return MRFROMLONG(FALSE);
        } else if (select) {
            wn::ListSelect(r->native, index);
        } else if (before == index) {
            wn::ListSelect(r->native, -1);
        }
        if (wn::ListSelection(r->native) != before)
            Notify(hwnd, LN_SELECT);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION:
        return SelectionAfter(wn::ListSelection(r->native), mp1);
    case LM_SETTOPINDEX: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(FALSE);
        wn::ListSetTop(r->native, index);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYTOPINDEX:
        return MRFROMLONG(static_cast<ULONG>(count ? wn::ListTop(r->native) : LIT_NONE));
    default:
        return nullptr;
    }
}

} // namespace

HWND AdoptListBox(HWND dialog, const DlgItemTemplate &item, void *native)
{
    HWND h = CreateWindowRecord(WindowKind::ListBox, dialog, dialog, item.id, item.style, ListProc, native);
    auto extra = std::make_unique<ListExtra>();
    extra->isVirtual = item.fontNameSize && std::strstr(item.fontNameSize, "System VIO");
    extra->font = wn::FontOfWindow(native);
    Find(h)->extra = std::move(extra);
    return h;
}

void ListBoxEvent(HWND list, wn::Event event)
{
    if (event == wn::Event::Selected)
        Notify(list, LN_SELECT);
    else if (event == wn::Event::Entered)
        Notify(list, LN_ENTER);
    else if (event == wn::Event::FocusIn)
        Notify(list, LN_SETFOCUS);
    else if (event == wn::Event::FocusOut)
        Notify(list, LN_KILLFOCUS);
}

bool HandleListKey(HWND list, int keyCode)
{
    WindowRecord *r = Find(list);
    auto *x = ExtraOf<ListExtra>(list);
    if (!r || !x || x->items.size() == 0 || wn::ListSelection(r->native) >= 0)
        return false;
    const auto key = static_cast<wn::Key>(keyCode);
    long row;
    switch (key) {
    case wn::Key::Down:
    case wn::Key::Up: {
        long caret = wn::ListCaret(r->native);
        row = caret >= 0 && static_cast<std::size_t>(caret) < x->items.size() ? caret : 0;
        break;
    }
    case wn::Key::Home:
        row = 0;
        break;
    case wn::Key::End:
        row = static_cast<long>(x->items.size() - 1);
        break;
    default:
        return false;
    }
    wn::ListSelect(r->native, row);
    Notify(list, LN_SELECT);
    return true;
}

bool ListItemText(HWND list, std::size_t index, std::string &text)
{
    auto *x = ExtraOf<ListExtra>(list);
    if (!x || index >= x->items.size())
        return false;
    text = x->items.at(index);
    return true;
}

std::size_t ListItemCount(HWND list)
{
    auto *x = ExtraOf<ListExtra>(list);
    return x ? x->items.size() : 0;
}

} // namespace pm

// The row a virtual list paints.
bool wn::OnRowText(Native list, long row, std::wstring &text)
{
    std::string cp437;
    if (row < 0 || !pm::ListItemText(pm::HandleOfNative(list), static_cast<std::size_t>(row), cp437))
        return false;
    text = pm::Widen437(cp437);
    return true;
}
