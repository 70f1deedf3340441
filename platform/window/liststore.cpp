// The items of a list box (liststore.h) and the text blocks that fill one in
// a single step (LBOXBLOCK, pm.h).
//
// A block grows in whole pages that the process services give
// (dospages.h), enlarged in place where the system can: growing moves no
// byte, and only the pages written count as memory. Sorting a block's texts
// sorts pairs of (key, text): the key is the text's first eight bytes as
// one big-endian number (case-folded for the ascending order), zero after
// the text's end, so keys order as the texts' beginnings do; only texts
// with equal keys are compared byte by byte. Round lines begin with their
// date, so the key settles all but the rounds of one day.
#include "platform/window/liststore.h"

#include "platform/system/dospages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace
{

unsigned char Fold(unsigned char b)
{
    if (b >= 'A' && b <= 'Z')
        return static_cast<unsigned char>(b + ('a' - 'A'));
    // Code page 437's capitals with their small letters.
    switch (b) {
    case 0x80:
        return 0x87; // C cedilla
    case 0x8E:
        return 0x84; // A diaeresis
    case 0x8F:
        return 0x86; // A ring
    case 0x90:
        return 0x82; // E acute
    case 0x92:
        return 0x91; // AE
    case 0x99:
        return 0x94; // O diaeresis
    case 0x9A:
        return 0x81; // U diaeresis
    case 0xA5:
        return 0xA4; // N tilde
    default:
        return b;
    }
}

bool AscendingBefore(const char *a, const char *b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    for (; *x && *y; ++x, ++y) {
        const unsigned char fx = Fold(*x), fy = Fold(*y);
        if (fx != fy)
            return fx < fy;
    }
    if (*x || *y)
        return *x == 0; // the shorter text first
    return std::strcmp(a, b) < 0;
}

// The key of a text of `length` bytes: its first eight bytes, big-endian,
// zero after its end.
std::uint64_t KeyOf(const char *text, std::size_t length, pm::ItemOrder order)
{
    std::uint64_t key = 0;
    if (length >= 8 && order == pm::ItemOrder::Descending) {
        std::memcpy(&key, text, 8);
        return __builtin_bswap64(key);
    }
    const std::size_t n = std::min<std::size_t>(length, 8);
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned char b = i < n ? static_cast<unsigned char>(text[i]) : 0;
        if (order == pm::ItemOrder::Ascending)
            b = Fold(b);
        key = key << 8 | b;
    }
    return key;
}

struct Keyed {
    std::uint64_t key;
    const char *text;
};

// Sorts texts with their keys into descending byte order: by the keys,
// then each run of equal keys by the next eight bytes, then by the rest.
// Texts with equal keys whose last key byte is zero have ended within the
// key: they are equal, and nothing after their end is read.
void SortDescending(std::vector<Keyed> &texts)
{
    std::sort(texts.begin(), texts.end(), [](const Keyed &a, const Keyed &b) { return a.key > b.key; });
    std::vector<Keyed> run;
    for (auto first = texts.begin(); first != texts.end();) {
        auto last = first + 1;
        while (last != texts.end() && last->key == first->key)
            ++last;
        if (last - first > 1 && (first->key & 0xFF) != 0) {
            run.assign(first, last);
            for (Keyed &k : run)
                k.key = KeyOf(k.text + 8, strnlen(k.text + 8, 8), pm::ItemOrder::Descending);
            std::sort(run.begin(), run.end(), [](const Keyed &a, const Keyed &b) {
                if (a.key != b.key)
                    return a.key > b.key;
                return (a.key & 0xFF) != 0 && std::strcmp(b.text + 16, a.text + 16) < 0;
            });
            std::copy(run.begin(), run.end(), first);
        }
        first = last;
    }
}

constexpr std::size_t SMALL_BLOCK = 64 * 1024;
constexpr std::size_t PAGE = 4096;

} // namespace

// ---- LBOXBLOCK ------------------------------------------------------------------

LBOXBLOCK::~LBOXBLOCK()
{
    Free(data_, capacity_);
}

char *LBOXBLOCK::Room(std::size_t bytes)
{
    if (capacity_ - size_ >= bytes)
        return data_ + size_;
    std::size_t capacity = std::max<std::size_t>(capacity_ ? capacity_ : 1024 * 1024, PAGE);
    while (capacity - size_ < bytes)
        capacity *= 2;
    void *grown = DosGrowPages(data_, capacity_, capacity);
    if (!grown)
        throw std::bad_alloc();
    data_ = static_cast<char *>(grown);
    capacity_ = capacity;
    return data_ + size_;
}

void LBOXBLOCK::Add(std::size_t length)
{
    data_[size_ + length] = '\0';
    size_ += length + 1;
    ++count_;
}

void LBOXBLOCK::Append(const char *text, std::size_t length)
{
    std::memcpy(Room(length + 1), text, length);
    Add(length);
}

LBOXBLOCK::Taken LBOXBLOCK::Take()
{
    Taken taken{data_, size_, capacity_, count_};
    data_ = nullptr;
    size_ = capacity_ = 0;
    count_ = 0;
    return taken;
}

void LBOXBLOCK::Free(char *data, std::size_t capacity)
{
    if (data)
        DosFreePages(data, capacity);
}

namespace pm
{

bool ItemBefore(ItemOrder order, const char *a, const char *b)
{
    return order == ItemOrder::Ascending ? AscendingBefore(a, b) : std::strcmp(b, a) < 0;
}

// ---- ItemStore ------------------------------------------------------------------------

ItemStore::~ItemStore()
{
    FreeBlocks();
}

const char *ItemStore::text(std::size_t i) const
{
    if (source_) {
        std::vector<char> &buffer = rowText_[nextRowBuffer_++ % rowBuffers];
        buffer.resize(source_->MaxLength() + 1);
        buffer[source_->Text(static_cast<ULONG>(i), buffer.data())] = '\0';
        return buffer.data();
    }
    auto [c, offset] = Locate(i);
    return chunks_[c][offset];
}

std::string_view ItemStore::at(std::size_t i) const
{
    return text(i);
}

void ItemStore::insert(std::size_t i, std::string_view text)
{
    KeepRows();
    const char *kept = Keep(text);
    if (chunks_.empty()) {
        chunks_.emplace_back();
        Rebuild();
    }
    auto [c, offset] = i >= count_ ? std::pair(chunks_.size() - 1, chunks_.back().size()) : Locate(i);
    auto &chunk = chunks_[c];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), kept);
    ++count_;
    if (chunk.size() > chunkLimit) {
        std::vector<const char *> tail(chunk.begin() + chunkLimit / 2, chunk.end());
        chunk.resize(chunkLimit / 2);
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(tail));
        Rebuild();
    } else {
        Add(c, +1);
    }
}

void ItemStore::erase(std::size_t i)
{
    KeepRows();
    auto [c, offset] = Locate(i);
    auto &chunk = chunks_[c];
    Forget(chunk[offset]);
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(offset));
    --count_;
    if (chunk.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
        Rebuild();
    } else {
        Add(c, -1);
    }
    Compact();
}

void ItemStore::set(std::size_t i, std::string_view text)
{
    KeepRows();
    auto [c, offset] = Locate(i);
    const char *kept = Keep(text);
    Forget(chunks_[c][offset]);
    chunks_[c][offset] = kept;
    Compact();
}

void ItemStore::clear()
{
    source_.reset();
    for (std::vector<char> &buffer : rowText_)
        std::vector<char>().swap(buffer);
    chunks_.clear();
    tree_.clear();
    count_ = 0;
    FreeBlocks();
}

std::size_t ItemStore::UpperBound(const char *text, ItemOrder order) const
{
    if (source_) {
        std::size_t low = 0, high = size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (ItemBefore(order, text, this->text(mid)))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }
    auto c =
        std::partition_point(chunks_.begin(), chunks_.end(), [&](const std::vector<const char *> &chunk) {
            return !ItemBefore(order, text, chunk.back());
        });
    if (c == chunks_.end())
        return count_;
    auto k = static_cast<std::size_t>(c - chunks_.begin());
    auto in = std::upper_bound(c->begin(), c->end(), text,
                               [order](const char *a, const char *b) { return ItemBefore(order, a, b); });
    return Before(k) + static_cast<std::size_t>(in - c->begin());
}

std::size_t ItemStore::AddBlock(LBOXBLOCK &block, bool sorted, ItemOrder order, std::size_t at,
                                const char *&longest)
{
    longest = nullptr;
    KeepRows();
    const LBOXBLOCK::Taken taken = block.Take();
    if (!taken.data)
        return 0;
    blocks_.push_back(Block{taken.data, taken.capacity, true});
    liveBytes_ += taken.size;

    // Each text with its key, in block order.
    std::vector<Keyed> added;
    added.reserve(taken.count);
    std::size_t longestLength = 0;
    for (const char *p = taken.data, *end = taken.data + taken.size; p < end;) {
        const std::size_t length = std::strlen(p);
        added.push_back(Keyed{sorted ? KeyOf(p, length, order) : 0, p});
        if (!longest || length > longestLength) {
            longest = p;
            longestLength = length;
        }
        p += length + 1;
    }
    if (sorted) {
        if (order == ItemOrder::Descending)
            SortDescending(added);
        else
            std::sort(added.begin(), added.end(), [](const Keyed &a, const Keyed &b) {
                return a.key != b.key ? a.key < b.key : AscendingBefore(a.text, b.text);
            });
    }
    const std::size_t n = added.size();
    auto text = [](const Keyed &k) { return k.text; };
    if (count_ == 0) {
        Assign(added.begin(), added.end(), text); // the common case: a list filled once
        return n;
    }
    std::vector<const char *> all = TakeAll();
    std::vector<const char *> merged;
    merged.reserve(all.size() + n);
    if (sorted) {
        // Equal texts: the items already there first, as single insertions
        // would place them.
        auto a = all.begin();
        for (const Keyed &k : added) {
            while (a != all.end() && !ItemBefore(order, k.text, *a))
                merged.push_back(*a++);
            merged.push_back(k.text);
        }
        merged.insert(merged.end(), a, all.end());
    } else {
        const auto split = all.begin() + static_cast<std::ptrdiff_t>(std::min(at, all.size()));
        merged.insert(merged.end(), all.begin(), split);
        std::transform(added.begin(), added.end(), std::back_inserter(merged), text);
        merged.insert(merged.end(), split, all.end());
    }
    std::vector<Keyed>().swap(added);
    std::vector<const char *>().swap(all);
    Assign(merged);
    return n;
}

void ItemStore::SetSource(std::unique_ptr<LBOXROWS> source)
{
    clear();
    source_ = std::move(source);
}

const char *ItemStore::LongestRow() const
{
    return source_ && source_->Count() > 0 ? text(source_->Longest()) : nullptr;
}

void ItemStore::KeepRows()
{
    if (!source_)
        return;
    LBOXBLOCK rows;
    const std::size_t room = source_->MaxLength() + 1;
    for (ULONG row = 0; row < source_->Count(); ++row)
        rows.Add(source_->Text(row, rows.Room(room)));
    clear();
    const char *longest = nullptr;
    AddBlock(rows, false, ItemOrder::Descending, 0, longest);
}

const char *ItemStore::Keep(std::string_view text)
{
    const std::size_t need = text.size() + 1;
    if (smallRoom_ < need) {
        const std::size_t capacity = std::max(SMALL_BLOCK, need);
        char *data = static_cast<char *>(std::malloc(capacity));
        if (!data)
            throw std::bad_alloc();
        blocks_.push_back(Block{data, capacity, false});
        small_ = data;
        smallRoom_ = capacity;
    }
    char *kept = small_;
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = '\0';
    small_ += need;
    smallRoom_ -= need;
    liveBytes_ += need;
    return kept;
}

void ItemStore::Forget(const char *text)
{
    const std::size_t bytes = std::strlen(text) + 1;
    liveBytes_ -= bytes;
    deadBytes_ += bytes;
}

void ItemStore::Compact()
{
    // Why a mebibyte: below it the dead text costs less than the copy.
    if (deadBytes_ <= liveBytes_ || deadBytes_ < 1024 * 1024)
        return;
    std::vector<const char *> all = TakeAll();
    std::size_t bytes = 0;
    for (const char *t : all)
        bytes += std::strlen(t) + 1;
    char *data = static_cast<char *>(std::malloc(std::max<std::size_t>(bytes, 1)));
    if (!data)
        throw std::bad_alloc();
    char *to = data;
    for (const char *&t : all) {
        const std::size_t n = std::strlen(t) + 1;
        std::memcpy(to, t, n);
        t = to;
        to += n;
    }
    FreeBlocks();
    blocks_.push_back(Block{data, bytes, false});
    liveBytes_ = bytes;
    Assign(all);
}

void ItemStore::FreeBlocks()
{
    for (const Block &b : blocks_) {
        if (b.mapped)
            LBOXBLOCK::Free(b.data, b.capacity);
        else
            std::free(b.data);
    }
    blocks_.clear();
    small_ = nullptr;
    smallRoom_ = 0;
    liveBytes_ = deadBytes_ = 0;
}

// Every item in order; the order is left empty (the texts stay).
std::vector<const char *> ItemStore::TakeAll()
{
    std::vector<const char *> all;
    all.reserve(count_);
    for (const auto &chunk : chunks_)
        all.insert(all.end(), chunk.begin(), chunk.end());
    chunks_.clear();
    tree_.clear();
    count_ = 0;
    return all;
}

void ItemStore::Assign(const std::vector<const char *> &all)
{
    Assign(all.begin(), all.end(), [](const char *t) { return t; });
}

// The order becomes the texts of [first, last), in half-full chunks.
template <typename It, typename Text> void ItemStore::Assign(It first, It last, Text text)
{
    chunks_.clear();
    count_ = static_cast<std::size_t>(last - first);
    chunks_.reserve(count_ / (chunkLimit / 2) + 1);
    while (first != last) {
        const auto n = std::min<std::ptrdiff_t>(last - first, chunkLimit / 2);
        auto &chunk = chunks_.emplace_back();
        chunk.reserve(static_cast<std::size_t>(n));
        std::transform(first, first + n, std::back_inserter(chunk), text);
        first += n;
    }
    Rebuild();
}

void ItemStore::Rebuild()
{
    std::size_t n = chunks_.size();
    tree_.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        tree_[k + 1] += chunks_[k].size();
    for (std::size_t i = 1; i <= n; ++i)
        if (std::size_t j = i + (i & (~i + 1)); j <= n)
            tree_[j] += tree_[i];
}

void ItemStore::Add(std::size_t chunk, long delta)
{
    for (std::size_t i = chunk + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] = static_cast<std::size_t>(static_cast<long>(tree_[i]) + delta);
}

std::size_t ItemStore::Before(std::size_t chunk) const
{
    std::size_t sum = 0;
    for (std::size_t i = chunk; i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

// The chunk holding index i and the offset inside it.
std::pair<std::size_t, std::size_t> ItemStore::Locate(std::size_t i) const
{
    std::size_t n = chunks_.size();
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    std::size_t position = 0;
    for (; step > 0; step /= 2) {
        if (position + step <= n && tree_[position + step] <= i) {
            position += step;
            i -= tree_[position];
        }
    }
    return {position, i};
}

} // namespace pm
