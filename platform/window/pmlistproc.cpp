// The list box messages' shared part (pmlistproc.h).
#include "platform/window/pmlistproc.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "platform/window/pmtable.h"

namespace pm
{

LONG IndexFrom(MPARAM mp1, std::size_t count, bool codes)
{
    ULONG v = LONGFROMMP(mp1);
    // With `codes`, 0xFFFD becomes -3 through the SHORT cast before the count is looked at.
    // Without them it is row 65533 if the list is that long.
    if (codes && v >= 0xFFF0 && v <= 0xFFFF)
        return static_cast<SHORT>(v);
    if (v < count)
        return static_cast<LONG>(v);
    // A value already negative in 32 bits passes through as a code. A positive one past the end
    // becomes LIT_ERROR: 7 in a list of 5 gives -3.
    return static_cast<LONG>(v) < 0 ? static_cast<LONG>(v) : LIT_ERROR;
}

bool InsertPosition(const ItemStore &items, MPARAM mp1, const char *text, std::size_t &at)
{
    const std::size_t count = items.size();
    // The count passed is no real limit, so a position past the end survives decoding and is
    // clamped below: 9 in a list of 4 inserts at 4.
    LONG where = IndexFrom(mp1, std::numeric_limits<std::size_t>::max(), true);
    if (where == LIT_SORTASCENDING)
        at = items.UpperBound(text, ItemOrder::Ascending);
    else if (where == LIT_SORTDESCENDING)
        at = items.UpperBound(text, ItemOrder::Descending);
    else if (where == LIT_END || (where >= 0 && static_cast<std::size_t>(where) > count))
        at = count;
    else if (where >= 0)
        at = static_cast<std::size_t>(where);
    else
        return false;
    return true;
}

// The two messages carry their parameters the opposite way round: the block form has the position
// in mp1 and the items in mp2, the other has its LBOXINFO in mp1 and the texts in mp2.
MRESULT InsertBlock(ULONG msg, MPARAM mp1, MPARAM mp2,
                    const std::function<std::size_t(LBOXBLOCK &block, LONG where)> &add)
{
    if (msg == LM_INSERTITEMBLOCK) {
        auto *block = static_cast<LBOXBLOCK *>(PVOIDFROMMP(mp2));
        if (!block)
            return MRFROMLONG(0);
        return MRFROMLONG(
            static_cast<ULONG>(add(*block, IndexFrom(mp1, std::numeric_limits<std::size_t>::max(), true))));
    }
    const auto *info = static_cast<const LBOXINFO *>(PVOIDFROMMP(mp1));
    const auto *texts = static_cast<const PCSZ *>(PVOIDFROMMP(mp2));
    // A missing text array is accepted when the count is 0; `add` then gets an empty block.
    if (!info || (!texts && info->ulItemCount > 0))
        return MRFROMLONG(0);
    LBOXBLOCK block;
    // A null text becomes an empty item, so later texts keep their place in the block.
    for (ULONG i = 0; i < info->ulItemCount; ++i)
        block.Append(texts[i] ? texts[i] : "", texts[i] ? std::strlen(texts[i]) : 0);
    return MRFROMLONG(static_cast<ULONG>(add(block, info->lItemIndex)));
}

std::size_t AddBlockAt(ItemStore &items, LBOXBLOCK &block, LONG where, const char *&longest)
{
    const bool sorted = where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING;
    // A negative `where` that is no sort code appends. With a sort code this position is still
    // passed, next to `sorted`.
    const std::size_t at = where >= 0 ? static_cast<std::size_t>(where) : items.size();
    return items.AddBlock(block, sorted,
                          where == LIT_SORTASCENDING ? ItemOrder::Ascending : ItemOrder::Descending, at,
                          longest);
}

bool AnswerFromStore(const ItemStore &items, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT &answer)
{
    const std::size_t count = items.size();
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        answer = MRFROMLONG(static_cast<ULONG>(count));
        return true;
    case LM_QUERYITEMTEXTLENGTH: {
        LONG index = IndexFrom(mp1, count);
        answer = index >= 0 ? MRFROMLONG(static_cast<ULONG>(items.at(static_cast<std::size_t>(index)).size()))
                            : MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(LIT_ERROR)));
        return true;
    }
    case LM_QUERYITEMTEXT: {
        // The high half of mp1 holds the buffer size, so the index here has 16 bits and rows past
        // 65,535 cannot be named.
        std::size_t i = SHORT1FROMMP(mp1);
        LONG max = SHORT2FROMMP(mp1);
        if (i >= count)
            answer = MRFROMLONG(static_cast<ULONG>(CopyOut("", max, static_cast<char *>(mp2))));
        else
            answer = MRFROMLONG(static_cast<ULONG>(CopyOut(items.at(i), max, static_cast<char *>(mp2))));
        return true;
    }
    default:
        return false;
    }
}

std::size_t SetRowSource(ItemStore &items, MPARAM mp2, std::string &longest)
{
    auto *source = static_cast<std::unique_ptr<LBOXROWS> *>(PVOIDFROMMP(mp2));
    // The move empties the sender's pointer: the store owns the source from here on. A null mp2
    // sets no source.
    items.SetSource(source ? std::move(*source) : nullptr);
    const char *text = items.LongestRow();
    longest = text ? text : "";
    return items.size();
}

MRESULT SelectionAfter(LONG selected, MPARAM mp1)
{
    LONG s = selected < 0 ? LIT_NONE : selected;
    SHORT after = static_cast<SHORT>(SHORT1FROMMP(mp1));
    // A row at or before the start of the search counts as not found, which ends a caller's loop:
    // with row 5 selected, a search after 3 gives 5 and one after 5 gives LIT_NONE.
    if (s != LIT_NONE && after != LIT_FIRST && s <= after)
        s = LIT_NONE;
    return MRFROMLONG(static_cast<ULONG>(s));
}

} // namespace pm
