// A list box fed by a row source: the count and the rows as the source
// gives them, formatted only when asked; selection, the keys, the selected
// row's text and scrolling to the last of a million rows, as in any list;
// and a change to an item turning the rows into an ordinary list.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// Rows "row 0000000" ... of `count`, counting what it formats; row 5 is the
// longest.
class CountingRows : public LBOXROWS
{
  public:
    explicit CountingRows(ULONG count, std::size_t *formatted) : count_(count), formatted_(formatted) {}
    ULONG Count() const override { return count_; }
    std::size_t MaxLength() const override { return 32; }
    std::size_t Text(ULONG row, char *out) const override
    {
        ++*formatted_;
        char text[40];
        int n = std::snprintf(text, sizeof text, row == 5 ? "row %07lu, the longest" : "row %07lu",
                              static_cast<unsigned long>(row));
        std::memcpy(out, text, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }
    ULONG Longest() const override { return count_ > 5 ? 5 : 0; }

  private:
    ULONG count_;
    std::size_t *formatted_;
};

std::string RowText(ULONG row)
{
    char text[40];
    std::snprintf(text, sizeof text, row == 5 ? "row %07lu, the longest" : "row %07lu",
                  static_cast<unsigned long>(row));
    return text;
}

ULONG SetRows(HWND d, ULONG count, std::size_t *formatted)
{
    std::unique_ptr<LBOXROWS> rows = std::make_unique<CountingRows>(count, formatted);
    ULONG n = LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_SETROWSOURCE, nullptr, MPFROMP(&rows)));
    EXPECT_EQ(rows, nullptr); // taken over
    return n;
}

LONG Selection(HWND d)
{
    return static_cast<LONG>(
        LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void WithList(const std::function<void(HWND)> &body)
{
    pmtest::OnNextDialog([&](HWND d) {
        body(d);
        WinDismissDlg(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_LIST, nullptr);
}

using RowSource = WindowTest;

TEST_F(RowSource, AMillionRowsFormattedOnlyAsShownAndAskedFor)
{
    constexpr ULONG rows = 1000000;
    std::size_t formatted = 0;
    WithList([&](HWND d) {
        EXPECT_EQ(SetRows(d, rows, &formatted), rows);
        pmtest::Flush(); // painted
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMCOUNT, nullptr, nullptr)), rows);
        EXPECT_EQ(pmtest::ItemCount(d, ID_LIST), static_cast<int>(rows));
        // The screen shows a few rows: only a few were formatted.
        EXPECT_LT(formatted, 1000u);
        EXPECT_EQ(pmtest::ItemText(d, ID_LIST, 0), RowText(0));
        EXPECT_EQ(pmtest::ItemText(d, ID_LIST, static_cast<int>(rows - 1)), RowText(rows - 1));
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(5), nullptr)),
                  RowText(5).size());

        // Nothing selected at first; the first Down selects the first row,
        // the next moves on; the selected row's text is asked as for any list.
        EXPECT_EQ(Selection(d), LIT_NONE);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_LIST));
        pmtest::Key(d, pmtest::KeyName::Down);
        EXPECT_EQ(Selection(d), 0);
        pmtest::Key(d, pmtest::KeyName::Down);
        pmtest::Key(d, pmtest::KeyName::Down);
        EXPECT_EQ(Selection(d), 2);
        char text[64] = {};
        LONG length = static_cast<LONG>(LONGFROMMR(
            WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMTEXT,
                              MPFROM2SHORT(static_cast<USHORT>(Selection(d)), sizeof text), text)));
        EXPECT_EQ(std::string(text), RowText(2));
        EXPECT_EQ(length, static_cast<LONG>(RowText(2).size()));
        pmtest::SelectItem(d, ID_LIST, 40000);
        EXPECT_EQ(pmtest::SelectedItem(d, ID_LIST), 40000);

        // End scrolls to the last row and selects it.
        formatted = 0;
        pmtest::Key(d, pmtest::KeyName::End);
        pmtest::Flush();
        EXPECT_EQ(pmtest::SelectedItem(d, ID_LIST), static_cast<int>(rows - 1));
        const LONG top =
            static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYTOPINDEX, nullptr, nullptr)));
        EXPECT_GT(top, static_cast<LONG>(rows - 100));
        EXPECT_LE(top, static_cast<LONG>(rows - 1));
        EXPECT_LT(formatted, 1000u);
        pmtest::Key(d, pmtest::KeyName::Home);
        EXPECT_EQ(pmtest::SelectedItem(d, ID_LIST), 0);
    });
}

TEST_F(RowSource, ChangingAnItemTurnsTheRowsIntoAnOrdinaryList)
{
    std::size_t formatted = 0;
    WithList([&](HWND d) {
        SetRows(d, 4, &formatted);
        WinSendDlgItemMsg(d, ID_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP("added"));
        WinSendDlgItemMsg(d, ID_LIST, LM_DELETEITEM, MPFROMSHORT(1), nullptr);
        std::vector<std::string> items;
        for (int i = 0; i < pmtest::ItemCount(d, ID_LIST); ++i)
            items.push_back(pmtest::ItemText(d, ID_LIST, i));
        EXPECT_EQ(items, (std::vector<std::string>{RowText(0), RowText(2), RowText(3), "added"}));
        // A new source replaces whatever the list held; LM_DELETEALL drops it.
        SetRows(d, 2, &formatted);
        EXPECT_EQ(pmtest::ItemCount(d, ID_LIST), 2);
        EXPECT_EQ(pmtest::ItemText(d, ID_LIST, 1), RowText(1));
        WinSendDlgItemMsg(d, ID_LIST, LM_DELETEALL, nullptr, nullptr);
        EXPECT_EQ(pmtest::ItemCount(d, ID_LIST), 0);
    });
}

} // namespace
