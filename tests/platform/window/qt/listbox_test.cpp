// What a Qt list view paints and scrolls: the selected and focused rows as
// painted under the keys, and the horizontal scroll range of long lines.
#include <QFontMetrics>
#include <QImage>
#include <QListView>
#include <QScrollBar>

#include <algorithm>

#include "platform/window/qt/pmcore.h"
#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// Keys on a list that opens with nothing selected, filled before the focus
// arrives as the program's list dialogs fill theirs: no row looks selected
// unless it is, the first Down or Home selects the first row and End the
// last, later presses move the selection, Space selects the row under the
// keyboard cursor, which a focus rectangle marks; LM_QUERYSELECTION answers
// what is painted, and the dialog hears of each selection.
std::vector<std::string> fillRows;

MRESULT FillingDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        for (const std::string &row : fillRows)
            Insert(dialog, LIT_END, row);
    return RecordingDialog(dialog, msg, mp1, mp2);
}

// Which rows the list paints filled as selected, and which with a focus
// rectangle (a dotted top edge).
struct PaintedRows {
    std::vector<int> selected, framed;
};

PaintedRows Painted(HWND d)
{
    PaintedRows painted;
    auto *view = qobject_cast<QListView *>(pm::WidgetOf(WinWindowFromID(d, ID_LIST)));
    if (!view)
        return painted;
    view->doItemsLayout();
    const QImage image = view->viewport()->grab().toImage();
    const QRgb base = view->palette().color(QPalette::Base).rgb();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0)) & image.rect();
        int baseCount = 0, steps = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                baseCount += image.pixel(x, y) == base;
        for (int x = rect.left() + 1; x <= rect.right(); ++x)
            steps += image.pixel(x, rect.top()) != image.pixel(x - 1, rect.top());
        if (baseCount < rect.width() * rect.height() / 2)
            painted.selected.push_back(row);
        if (steps > rect.width() / 4)
            painted.framed.push_back(row);
    }
    return painted;
}

struct KeyCase {
    const char *what;
    int rows;
    std::vector<pmtest::KeyName> keys;
    LONG selected; // LIT_NONE: none
};

void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.what;
}

class ListKeys : public WindowTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ListKeys, SelectWhatIsPaintedAndQueried)
{
    const KeyCase &c = GetParam();
    fillRows.assign({"alpha", "beta", "gamma"});
    fillRows.resize(static_cast<std::size_t>(c.rows));
    LONG queried = -99;
    PaintedRows painted;
    ULONG focus = 0;
    pmtest::OnNextDialog([&](HWND d) {
        for (pmtest::KeyName key : c.keys)
            pmtest::Key(d, key);
        focus = pmtest::FocusId(d);
        queried = static_cast<SHORT>(
            SHORT1FROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
        painted = Painted(d);
        WinDismissDlg(d, DID_CANCEL);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, FillingDialog, NULLHANDLE, DLG_LIST, nullptr);

    EXPECT_EQ(focus, ID_LIST);
    EXPECT_EQ(queried, c.selected);
    const std::vector<int> selected =
        c.selected == LIT_NONE ? std::vector<int>{} : std::vector<int>{static_cast<int>(c.selected)};
    EXPECT_EQ(painted.selected, selected);
    // The cursor is on the selected row, or on the first while none is.
    EXPECT_EQ(painted.framed, std::vector<int>{c.selected == LIT_NONE ? 0 : static_cast<int>(c.selected)});
    const bool told = std::any_of(Log().begin(), Log().end(), [](const Received &r) {
        return r.msg == WM_CONTROL && SHORT1FROMMP(MPFROMLONG(r.mp1)) == ID_LIST &&
               SHORT2FROMMP(MPFROMLONG(r.mp1)) == LN_SELECT;
    });
    EXPECT_EQ(told, c.selected != LIT_NONE);
}

using K = pmtest::KeyName;
const KeyCase keyCases[] = {
    {"one row: nothing pressed, nothing selected", 1, {}, LIT_NONE},
    {"one row: Down selects it", 1, {K::Down}, 0},
    {"one row: Home selects it", 1, {K::Home}, 0},
    {"one row: End selects it", 1, {K::End}, 0},
    {"one row: Down Down keeps it", 1, {K::Down, K::Down}, 0},
    {"one row: Space selects it", 1, {K::Space}, 0},
    {"three rows: nothing pressed, nothing selected", 3, {}, LIT_NONE},
    {"three rows: Down selects the first", 3, {K::Down}, 0},
    {"three rows: Home selects the first", 3, {K::Home}, 0},
    {"three rows: End selects the last", 3, {K::End}, 2},
    {"three rows: Down Down selects the second", 3, {K::Down, K::Down}, 1},
    {"three rows: Space selects the first", 3, {K::Space}, 0},
    {"three rows: End Up selects the second", 3, {K::End, K::Up}, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, ListKeys, ::testing::ValuesIn(keyCases));

TEST_F(WindowTest, HorizontalScrollReachesTheEndOfTheLongestLine)
{
    WithList([&](HWND d) {
        std::string longLine(300, 'x');
        longLine += "END";
        Insert(d, LIT_SORTDESCENDING, "short");
        Insert(d, LIT_SORTDESCENDING, longLine);
        auto *view = qobject_cast<QListView *>(pm::WidgetOf(WinWindowFromID(d, ID_LIST)));
        ASSERT_NE(view, nullptr);
        view->doItemsLayout();
        int textWidth = QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(longLine));
        QScrollBar *bar = view->horizontalScrollBar();
        EXPECT_GE(bar->maximum() + view->viewport()->width(), textWidth);
        // The list's font is the monospace one its template asks for.
        EXPECT_TRUE(QFontInfo(view->font()).fixedPitch());
    });
}

} // namespace
