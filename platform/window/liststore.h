// Inside the window layer: the items of a list box, their texts and order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/window/pm.h"

namespace pm
{

// LIT_SORTASCENDING: names without regard to letter case (code page 437's
// accented capitals fold too), equal ones then by their bytes.
// LIT_SORTDESCENDING: by bytes, greatest first. (The rounds lists do not
// use it: their order, newest date first across the century, is the rounds
// code's.)
enum class ItemOrder { Ascending, Descending };
// Whether text `a` goes before text `b` (NUL-terminated).
bool ItemBefore(ItemOrder order, const char *a, const char *b);

// The items of one list box.
//
// Texts live in blocks of memory that never move, each text ended by its
// NUL: blocks handed over whole (LBOXBLOCK) and blocks of 64 KiB that
// single insertions fill one after the other. An item is a pointer to its
// text: a million round lines cost their text and eight bytes each. The
// order is kept in chunks of at most 512 pointers, with a Fenwick tree over
// the chunk sizes, so an insertion in order (a binary search, then a short
// move inside one chunk) stays cheap with 100,000 items. The text of an
// item deleted or replaced stays in its block until dead text outweighs the
// living; then the living texts move into one new block.
//
// Or the items are the rows of a source (LBOXROWS): no text is kept, and a
// row's text is written when it is asked for, into one of a few buffers
// that are used in turn (so that two texts can be held at once, as a
// comparison does). Changing an item turns the rows into kept texts first.
class ItemStore
{
  public:
    ItemStore() = default;
    ~ItemStore();
    ItemStore(const ItemStore &) = delete;
    ItemStore &operator=(const ItemStore &) = delete;

    std::size_t size() const { return source_ ? source_->Count() : count_; }
    const char *text(std::size_t i) const;
    std::string_view at(std::size_t i) const;

    void insert(std::size_t i, std::string_view text);
    void erase(std::size_t i);
    void set(std::size_t i, std::string_view text);
    void clear();

    // Replaces the items by the rows of `source`.
    void SetSource(std::unique_ptr<LBOXROWS> source);
    // The text of the source's longest row (null: no source or no rows).
    const char *LongestRow() const;

    // The index after every item that does not go after `text` in `order`.
    std::size_t UpperBound(const char *text, ItemOrder order) const;

    // Adds every text of `block` (taken over, left empty): sorted into the
    // list's `order` when `sorted`, else in the block's order before index
    // `at` (at the end when past it). Equal texts go after the equal items
    // already there. Returns the number added; `longest` gets the longest
    // text added (null when none).
    std::size_t AddBlock(LBOXBLOCK &block, bool sorted, ItemOrder order, std::size_t at,
                         const char *&longest);

  private:
    struct Block {
        char *data;
        std::size_t capacity;
        bool mapped; // LBOXBLOCK memory, else from malloc
    };
    std::vector<Block> blocks_;
    char *small_ = nullptr; // where the next single insertion's text goes
    std::size_t smallRoom_ = 0;
    std::size_t liveBytes_ = 0, deadBytes_ = 0;

    // Why 512: a move inside a chunk costs at most 512 pointer moves, and a
    // split (every 256 insertions into a chunk) rebuilds the chunk counts in
    // time linear in the number of chunks.
    static constexpr std::size_t chunkLimit = 512;
    std::vector<std::vector<const char *>> chunks_;
    std::vector<std::size_t> tree_; // Fenwick tree over the chunk sizes
    std::size_t count_ = 0;

    std::unique_ptr<LBOXROWS> source_;
    static constexpr std::size_t rowBuffers = 4;
    mutable std::vector<char> rowText_[rowBuffers];
    mutable std::size_t nextRowBuffer_ = 0;
    // Turns the source's rows into kept texts.
    void KeepRows();

    const char *Keep(std::string_view text);
    void Forget(const char *text);
    void Compact();
    void FreeBlocks();
    std::vector<const char *> TakeAll();
    void Assign(const std::vector<const char *> &all);
    template <typename It, typename Text> void Assign(It first, It last, Text text);
    void Rebuild();
    void Add(std::size_t chunk, long delta);
    std::size_t Before(std::size_t chunk) const;
    std::pair<std::size_t, std::size_t> Locate(std::size_t i) const;
};

} // namespace pm
