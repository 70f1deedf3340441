// Inside the window layer: the list box messages' part that every backend
// shares: reading the item index and the insert position from a message,
// adding a block of items, and the answers that only read the list store.
// The backend's list procedure shows the store in its toolkit's list.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/window/liststore.h"
#include "platform/window/pminternal.h"

namespace pm
{

// An item index from mp1: the 16-bit form (MPFROMSHORT) and, for lists
// longer than 65,535 items, a full 32-bit index. Where a message also
// takes the negative codes (LIT_NONE ...), their 16-bit forms 0xFFF0 to
// 0xFFFF mean the codes, never items. Negative when it names no item.
LONG IndexFrom(MPARAM mp1, std::size_t count, bool codes = false);
// Where LM_INSERTITEM puts `text` in the store by its mp1 (a position, the
// end, or a sort order): false when it names none.
bool InsertPosition(const ItemStore &items, MPARAM mp1, const char *text, std::size_t &at);
// Answers LM_INSERTMULTITEMS and LM_INSERTITEMBLOCK: `add` adds the block
// of items at `where` (a position, the end, or a sort order) and gives the
// number added.
MRESULT InsertBlock(ULONG msg, MPARAM mp1, MPARAM mp2,
                    const std::function<std::size_t(LBOXBLOCK &block, LONG where)> &add);
// Adds a block of items at `where` (a position, the end, or a sort order):
// the number added, and the longest text among them.
std::size_t AddBlockAt(ItemStore &items, LBOXBLOCK &block, LONG where, const char *&longest);
// Answers LM_SETROWSOURCE's taking over: the store's items become the rows
// of the source mp2 points to; `longest` gets a copy of the longest row's
// text (empty when none). The number of rows.
std::size_t SetRowSource(ItemStore &items, MPARAM mp2, std::string &longest);
// Answers the messages that only read the store (LM_QUERYITEMCOUNT,
// LM_QUERYITEMTEXTLENGTH, LM_QUERYITEMTEXT); false for any other.
bool AnswerFromStore(const ItemStore &items, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT &answer);
// LM_QUERYSELECTION's answer when row `selected` is selected (negative:
// none), for the search after mp1's row.
MRESULT SelectionAfter(LONG selected, MPARAM mp1);

} // namespace pm
