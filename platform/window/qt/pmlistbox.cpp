// The list box control: a QListView over a model of our own, whose items
// are kept by an ItemStore (liststore.h): code page 437 texts in blocks that
// never move, in order. The view asks only for the rows it shows. Every row
// has the same size (the longest text's width), which keeps the view's
// layout linear and the horizontal scroll range right.
//
// Orders: LIT_SORTASCENDING compares names without regard to letter case,
// equal ones then by their bytes, so "John Smith" and "john smith" stand
// side by side; LIT_SORTDESCENDING compares bytes, greatest first (the
// rounds lists order their lines themselves). A new item goes after its equals.
// A list filled in one step (LM_INSERTMULTITEMS, LM_INSERTITEMBLOCK) is
// sorted once and told to the view once. A list fed by a row source
// (LM_SETROWSOURCE) has the model answer each row the view or a screen
// reader asks for with the row formatted then.
//
// Selection, as single-selection list boxes have always worked: a row looks
// selected only when it is (the style's own mark of the current row, a
// tinted fill, is not drawn); a dotted focus rectangle marks the keyboard
// cursor, on the first row until a row is chosen. With nothing selected,
// Down, Up, Page Down and Page Up select the cursor's row (the first of a
// fresh list), Home the first and End the last; with a row selected they
// move the selection; Space selects the cursor's row.
#include <QAbstractListModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/window/liststore.h"
#include "platform/window/pmlistproc.h"
#include "platform/window/qt/pmaccess.h"
#include "platform/window/qt/pmcontrols.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmdialog.h"
#include "platform/window/qt/pmlistbox.h"

namespace pm
{
namespace
{

class ListModel : public QAbstractListModel
{
  public:
    ItemStore items;
    QSize rowSize;
    std::string longest; // a copy of the longest text

    void Insert(std::size_t at, std::string_view text)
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
    std::size_t AddBlock(LBOXBLOCK &block, LONG where, const char *&longest)
    {
        beginResetModel();
        const std::size_t n = AddBlockAt(items, block, where, longest);
        endResetModel();
        return n;
    }
    std::size_t SetRows(MPARAM mp2, std::string &longest)
    {
        beginResetModel();
        const std::size_t n = SetRowSource(items, mp2, longest);
        endResetModel();
        return n;
    }
    void Set(std::size_t at, std::string_view text)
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

    void Measure(const char *candidate)
    {
        // Every row is as wide as the longest text: the horizontal scroll
        // bar then reaches the end of every line.
        if (candidate && std::strlen(candidate) <= model->longest.size() && model->rowSize.isValid())
            return;
        if (candidate)
            model->longest = candidate;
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
            if (std::string_view text = model->items.at(i); text.size() > model->longest.size())
                model->longest = text;
        model->rowSize = QSize();
        Measure(nullptr);
    }

    // The row of the keyboard cursor: the current row, else the first.
    int CursorRow() const { return currentIndex().isValid() ? currentIndex().row() : 0; }

  protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const int rows = model->rowCount(QModelIndex());
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if (selectionMode() != SingleSelection || rows == 0 || mods != Qt::NoModifier) {
            QListView::keyPressEvent(e);
            return;
        }
        const int cursor = std::min(CursorRow(), rows - 1);
        const bool none = !selectionModel()->hasSelection();
        const int page = std::max(1, viewport()->height() / std::max(1, model->rowSize.height()) - 1);
        int row = -1;
        switch (e->key()) {
        case Qt::Key_Down:
            row = none ? cursor : std::min(cursor + 1, rows - 1);
            break;
        case Qt::Key_Up:
            row = none ? cursor : std::max(cursor - 1, 0);
            break;
        case Qt::Key_PageDown:
            row = none ? cursor : std::min(cursor + page, rows - 1);
            break;
        case Qt::Key_PageUp:
            row = none ? cursor : std::max(cursor - page, 0);
            break;
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = rows - 1;
            break;
        case Qt::Key_Space:
            row = cursor;
            break;
        default:
            QListView::keyPressEvent(e);
            return;
        }
        const QModelIndex index = model->index(row);
        const bool moved = index != currentIndex();
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
        // The first Down selects the row the cursor was already on: Qt
        // tells a screen reader of the current row only when it changes.
        if (!moved)
            AnnounceCurrentRow(this);
        e->accept();
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QListView::focusInEvent(e);
        viewport()->update(); // the focus rectangle comes
        Notify(HandleOfWidget(this), LN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QListView::focusOutEvent(e);
        viewport()->update(); // and goes
        Notify(HandleOfWidget(this), LN_KILLFOCUS);
    }
};

// Paints a row: filled when selected, and the focus rectangle on the
// cursor's row while the list has the focus.
class RowPainter : public QStyledItemDelegate
{
  public:
    explicit RowPainter(ListBoxView *view) : QStyledItemDelegate(view), view(view) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem row = option;
        row.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, row, index);
        if (!view->hasFocus() || index.row() != view->CursorRow())
            return;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                             Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

  private:
    ListBoxView *view;
};

struct ListExtra : WindowExtra {
    ListBoxView *view = nullptr;
    ListModel *model = nullptr;
};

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
    if (MRESULT answer; AnswerFromStore(m->items, msg, mp1, mp2, answer))
        return answer;
    switch (msg) {
    case LM_INSERTITEM: {
        std::string text = mp2 ? static_cast<const char *>(mp2) : "";
        std::size_t at;
        if (!InsertPosition(m->items, mp1, text.c_str(), at))
            return error;
        m->Insert(at, text);
        v->Measure(m->items.text(at));
        return MRFROMLONG(static_cast<ULONG>(at));
    }
    case LM_INSERTMULTITEMS:
    case LM_INSERTITEMBLOCK:
        // Many items in one step: the model is rebuilt once, where one
        // LM_INSERTITEM an item would tell the view about every row.
        return InsertBlock(msg, mp1, mp2, [m, v](LBOXBLOCK &block, LONG where) {
            const char *longest = nullptr;
            const std::size_t n = m->AddBlock(block, where, longest);
            v->Measure(longest);
            return n;
        });
    case LM_SETROWSOURCE: {
        std::string longest;
        const std::size_t n = m->SetRows(mp2, longest);
        m->longest.clear();
        m->rowSize = QSize();
        v->Measure(longest.c_str());
        return MRFROMLONG(static_cast<ULONG>(n));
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
    case LM_QUERYSELECTION:
        return SelectionAfter(selected(), mp1);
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
    view->setItemDelegate(new RowPainter(view));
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
