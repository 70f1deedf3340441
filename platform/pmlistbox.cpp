// The list box control: a QListView over a model of our own.
//
// Items are code page 437 texts kept in chunks of at most a few hundred,
// so a sorted insertion (binary search, then a short move inside one
// chunk) stays cheap with 100,000 items, and the view asks only for the
// rows it shows. Every row has the same size (the longest text's width),
// which keeps the view's layout linear and the horizontal scroll range
// right.
//
// Orders: LIT_SORTASCENDING compares names without regard to letter case
// (code page 437's accented capitals fold too), equal ones then by their
// bytes, so "John Smith" and "john smith" stand side by side;
// LIT_SORTDESCENDING compares bytes, so round lines beginning with a
// yy/mm/dd date come newest first. A new item goes after its equals.
#include <QAbstractListModel>
#include <QFocusEvent>
#include <QListView>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/pmcontrols.h"
#include "platform/pmcore.h"

namespace pm
{
namespace
{

class ItemStore
{
  public:
    std::size_t size() const { return count; }

    const std::string &at(std::size_t i) const
    {
        auto [c, offset] = Locate(i);
        return chunks[c][offset];
    }

    void insert(std::size_t i, std::string text)
    {
        if (chunks.empty()) {
            chunks.emplace_back();
            Rebuild();
        }
        auto [c, offset] = i >= count ? std::pair(chunks.size() - 1, chunks.back().size()) : Locate(i);
        auto &chunk = chunks[c];
        chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), std::move(text));
        ++count;
        if (chunk.size() > chunkLimit) {
            std::vector<std::string> tail(std::make_move_iterator(chunk.begin() + chunkLimit / 2),
                                          std::make_move_iterator(chunk.end()));
            chunk.resize(chunkLimit / 2);
            chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(tail));
            Rebuild();
        } else {
            Add(c, +1);
        }
    }

    void erase(std::size_t i)
    {
        auto [c, offset] = Locate(i);
        auto &chunk = chunks[c];
        chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(offset));
        --count;
        if (chunk.empty()) {
            chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(c));
            Rebuild();
        } else {
            Add(c, -1);
        }
    }

    void set(std::size_t i, std::string text)
    {
        auto [c, offset] = Locate(i);
        chunks[c][offset] = std::move(text);
    }

    void clear()
    {
        chunks.clear();
        tree.clear();
        count = 0;
    }

    // Every item, in order; the store is left empty.
    std::vector<std::string> takeAll()
    {
        std::vector<std::string> all;
        all.reserve(count);
        for (auto &chunk : chunks)
            for (auto &text : chunk)
                all.push_back(std::move(text));
        clear();
        return all;
    }

    // Replaces the items by `all`, in its order, in half-full chunks.
    void assign(std::vector<std::string> all)
    {
        clear();
        for (std::size_t i = 0; i < all.size(); i += chunkLimit / 2) {
            std::size_t end = std::min(all.size(), i + chunkLimit / 2);
            chunks.emplace_back(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(i)),
                                std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
        }
        count = all.size();
        Rebuild();
    }

    // The index after every item that does not order after `text`.
    template <typename Less> std::size_t UpperBound(const std::string &text, Less less) const
    {
        auto c =
            std::partition_point(chunks.begin(), chunks.end(), [&](const std::vector<std::string> &chunk) {
                return !less(text, chunk.back());
            });
        if (c == chunks.end())
            return count;
        auto k = static_cast<std::size_t>(c - chunks.begin());
        auto in = std::upper_bound(c->begin(), c->end(), text, less);
        return Before(k) + static_cast<std::size_t>(in - c->begin());
    }

  private:
    // Why 512: a move inside a chunk costs at most 512 string moves, and a
    // split (every 256 insertions into a chunk) rebuilds the chunk counts
    // in time linear in the number of chunks.
    static constexpr std::size_t chunkLimit = 512;
    std::vector<std::vector<std::string>> chunks;
    // A Fenwick tree over the chunk sizes: items before a chunk, and the
    // chunk of an index, in logarithmic time.
    std::vector<std::size_t> tree;
    std::size_t count = 0;

    void Rebuild()
    {
        std::size_t n = chunks.size();
        tree.assign(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k)
            tree[k + 1] += chunks[k].size();
        for (std::size_t i = 1; i <= n; ++i)
            if (std::size_t j = i + (i & (~i + 1)); j <= n)
                tree[j] += tree[i];
    }
    void Add(std::size_t chunk, long delta)
    {
        for (std::size_t i = chunk + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] = static_cast<std::size_t>(static_cast<long>(tree[i]) + delta);
    }
    std::size_t Before(std::size_t chunk) const
    {
        std::size_t sum = 0;
        for (std::size_t i = chunk; i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    }
    // The chunk holding index i and the offset inside it.
    std::pair<std::size_t, std::size_t> Locate(std::size_t i) const
    {
        std::size_t n = chunks.size();
        std::size_t step = 1;
        while (step * 2 <= n)
            step *= 2;
        std::size_t position = 0;
        for (; step > 0; step /= 2) {
            if (position + step <= n && tree[position + step] <= i) {
                position += step;
                i -= tree[position];
            }
        }
        return {position, i};
    }
};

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

bool AscendingLess(const std::string &a, const std::string &b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool DescendingLess(const std::string &a, const std::string &b)
{
    return b < a; // std::string compares bytes as unsigned
}

class ListModel : public QAbstractListModel
{
  public:
    ItemStore items;
    QSize rowSize;
    std::string longest;

    void Insert(std::size_t at, const std::string &text)
    {
        beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at));
        items.insert(at, text);
        endInsertRows();
    }
    void Erase(std::size_t at)
    {
        beginRemoveRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at));
        items.erase(at);
        endRemoveRows();
    }
    void Clear()
    {
        beginResetModel();
        items.clear();
        endResetModel();
    }
    void Replace(std::vector<std::string> all)
    {
        beginResetModel();
        items.assign(std::move(all));
        endResetModel();
    }
    void Set(std::size_t at, const std::string &text)
    {
        items.set(at, text);
        emit dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)));
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= items.size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return ToQString(items.at(static_cast<std::size_t>(index.row())));
        if (role == Qt::SizeHintRole)
            return rowSize;
        return QVariant();
    }
};

class ListBoxView : public QListView
{
  public:
    using QListView::QListView;
    ListModel *model = nullptr;

    void Measure(const std::string *candidate)
    {
        // Every row is as wide as the longest text: the horizontal scroll
        // bar then reaches the end of every line.
        if (candidate && candidate->size() <= model->longest.size() && model->rowSize.isValid())
            return;
        if (candidate)
            model->longest = *candidate;
        QFontMetrics fm(font());
        QSize size(fm.horizontalAdvance(ToQString(model->longest)) + 2 * fm.averageCharWidth(),
                   fm.height() + 2);
        if (size != model->rowSize) {
            model->rowSize = size;
            // Tell the view its uniform item size changed.
            scheduleDelayedItemsLayout();
        }
    }
    void Remeasure()
    {
        model->longest.clear();
        for (std::size_t i = 0; i < model->items.size(); ++i)
            if (model->items.at(i).size() > model->longest.size())
                model->longest = model->items.at(i);
        model->rowSize = QSize();
        Measure(nullptr);
    }

  protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QListView::focusInEvent(e);
        Notify(HandleOfWidget(this), LN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QListView::focusOutEvent(e);
        Notify(HandleOfWidget(this), LN_KILLFOCUS);
    }
};

struct ListExtra : WindowExtra {
    ListBoxView *view = nullptr;
    ListModel *model = nullptr;
};

// An item index from mp1: the 16-bit form (MPFROMSHORT) and, for lists
// longer than 65,535 items, a full 32-bit index. Where a message also
// takes the negative codes (LIT_NONE ...), their 16-bit forms 0xFFF0 to
// 0xFFFF mean the codes, never items. Negative when it names no item.
LONG IndexFrom(MPARAM mp1, std::size_t count, bool codes = false)
{
    ULONG v = LONGFROMMP(mp1);
    if (codes && v >= 0xFFF0 && v <= 0xFFFF)
        return static_cast<SHORT>(v);
    if (v < count)
        return static_cast<LONG>(v);
    return static_cast<LONG>(v) < 0 ? static_cast<LONG>(v) : LIT_ERROR;
}

MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ListExtra *x = ExtraOf<ListExtra>(hwnd);
    if (!x || !x->view)
        return nullptr;
    ListModel *m = x->model;
    ListBoxView *v = x->view;
    const MRESULT error = MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(LIT_ERROR)));
    std::size_t count = m->items.size();
    auto selected = [&]() -> LONG {
        QModelIndexList rows = v->selectionModel()->selectedRows();
        return rows.isEmpty() ? LIT_NONE : rows.first().row();
    };
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return MRFROMLONG(static_cast<ULONG>(count));
    case LM_INSERTITEM: {
        std::string text = mp2 ? static_cast<const char *>(mp2) : "";
        LONG where = IndexFrom(mp1, std::numeric_limits<std::size_t>::max(), true);
        std::size_t at;
        if (where == LIT_SORTASCENDING)
            at = m->items.UpperBound(text, AscendingLess);
        else if (where == LIT_SORTDESCENDING)
            at = m->items.UpperBound(text, DescendingLess);
        else if (where == LIT_END || (where >= 0 && static_cast<std::size_t>(where) > count))
            at = count;
        else if (where >= 0)
            at = static_cast<std::size_t>(where);
        else
            return error;
        m->Insert(at, text);
        v->Measure(&m->items.at(at));
        return MRFROMLONG(static_cast<ULONG>(at));
    }
    case LM_INSERTMULTITEMS: {
        // Many items in one step: the model is rebuilt once, where one
        // LM_INSERTITEM an item would tell the view about every row.
        const auto *info = static_cast<const LBOXINFO *>(PVOIDFROMMP(mp1));
        const auto *texts = static_cast<const PCSZ *>(PVOIDFROMMP(mp2));
        if (!info || (!texts && info->ulItemCount > 0))
            return MRFROMLONG(0);
        std::vector<std::string> batch;
        batch.reserve(info->ulItemCount);
        for (ULONG i = 0; i < info->ulItemCount; ++i)
            batch.emplace_back(texts[i] ? texts[i] : "");
        std::vector<std::string> all = m->items.takeAll();
        std::vector<std::string> merged;
        merged.reserve(all.size() + batch.size());
        LONG where = info->lItemIndex;
        if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
            auto less = where == LIT_SORTASCENDING ? AscendingLess : DescendingLess;
            // Equal texts keep their order, after the equal items already
            // there: as one LM_INSERTITEM after another would place them.
            std::stable_sort(batch.begin(), batch.end(), less);
            std::merge(std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()),
                       std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
                       std::back_inserter(merged), less);
        } else {
            std::size_t at = where >= 0 && static_cast<std::size_t>(where) < all.size()
                                 ? static_cast<std::size_t>(where)
                                 : all.size();
            auto split = all.begin() + static_cast<std::ptrdiff_t>(at);
            merged.insert(merged.end(), std::make_move_iterator(all.begin()), std::make_move_iterator(split));
            merged.insert(merged.end(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            merged.insert(merged.end(), std::make_move_iterator(split), std::make_move_iterator(all.end()));
        }
        m->Replace(std::move(merged));
        v->Remeasure();
        return MRFROMLONG(info->ulItemCount);
    }
    case LM_DELETEITEM: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(static_cast<ULONG>(count));
        auto i = static_cast<std::size_t>(index);
        bool wasLongest = m->items.at(i).size() == m->longest.size();
        m->Erase(i);
        if (wasLongest)
            v->Remeasure();
        return MRFROMLONG(static_cast<ULONG>(m->items.size()));
    }
    case LM_DELETEALL:
        m->Clear();
        v->Remeasure();
        return MRFROMLONG(TRUE);
    case LM_SETITEMTEXT: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(FALSE);
        auto i = static_cast<std::size_t>(index);
        m->Set(i, mp2 ? static_cast<const char *>(mp2) : "");
        v->Remeasure();
        return MRFROMLONG(TRUE);
    }
    case LM_SELECTITEM: {
        LONG index = IndexFrom(mp1, count, true);
        bool select = LONGFROMMP(mp2) != 0;
        if (index == LIT_NONE && !select) {
            v->selectionModel()->clearSelection();
            return MRFROMLONG(TRUE);
        }
        if (index < 0)
            return MRFROMLONG(FALSE);
        auto i = static_cast<std::size_t>(index);
        QModelIndex idx = m->index(static_cast<int>(i));
        if (select) {
            v->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
            v->scrollTo(idx);
        } else {
            v->selectionModel()->select(idx, QItemSelectionModel::Deselect);
        }
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION: {
        LONG s = selected();
        SHORT after = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (s != LIT_NONE && after != LIT_FIRST && s <= after)
            s = LIT_NONE;
        return MRFROMLONG(static_cast<ULONG>(s));
    }
    case LM_QUERYITEMTEXTLENGTH: {
        LONG index = IndexFrom(mp1, count);
        return index >= 0
                   ? MRFROMLONG(static_cast<ULONG>(m->items.at(static_cast<std::size_t>(index)).size()))
                   : error;
    }
    case LM_QUERYITEMTEXT: {
        std::size_t i = SHORT1FROMMP(mp1);
        LONG max = SHORT2FROMMP(mp1);
        if (i >= count)
            return MRFROMLONG(static_cast<ULONG>(CopyOut("", max, static_cast<char *>(mp2))));
        return MRFROMLONG(static_cast<ULONG>(CopyOut(m->items.at(i), max, static_cast<char *>(mp2))));
    }
    case LM_SETTOPINDEX: {
        LONG index = IndexFrom(mp1, count);
        if (index < 0)
            return MRFROMLONG(FALSE);
        v->scrollTo(m->index(static_cast<int>(index)), QAbstractItemView::PositionAtTop);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYTOPINDEX: {
        QModelIndex top = v->indexAt(QPoint(1, 1));
        return MRFROMLONG(static_cast<ULONG>(top.isValid() ? top.row() : LIT_NONE));
    }
    default:
        return nullptr;
    }
}

} // namespace

bool ListItemText(HWND list, std::size_t index, std::string &text)
{
    ListExtra *x = ExtraOf<ListExtra>(list);
    if (!x || index >= x->model->items.size())
        return false;
    text = x->model->items.at(index);
    return true;
}

HWND CreateListBox(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, const QRect &geometry)
{
    auto *view = new ListBoxView(dialogWidget);
    auto *model = new ListModel;
    model->setParent(view);
    view->model = model;
    view->setGeometry(geometry);
    if (item.fontNameSize)
        view->setFont(FontFromNameSize(item.fontNameSize));
    view->setUniformItemSizes(true);
    view->setModel(model);
    view->setSelectionMode((item.style & LS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollBarPolicy((item.style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFocusPolicy(Qt::StrongFocus);
    view->Measure(nullptr);

    HWND h = CreateWindowRecord(WindowKind::ListBox, dialog, dialog, item.id, item.style, ListProc, view);
    auto extra = std::make_unique<ListExtra>();
    extra->view = view;
    extra->model = model;
    Find(h)->extra = std::move(extra);

    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [view] { Notify(HandleOfWidget(view), LN_SELECT); });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [view] { Notify(HandleOfWidget(view), LN_ENTER); });
    auto scrolled = [view] { Notify(HandleOfWidget(view), LN_SCROLL); };
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, scrolled);
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, view, scrolled);
    WatchDialogKeys(view);
    return h;
}

} // namespace pm
