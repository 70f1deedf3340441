// Entry fields and dialog focus: text limits and auto-tab, code page 437
// text typed and set, bounded text queries, numbers shown with
// WinSetDlgItemShort, and the Tab and arrow keys.
#include <cstring>
#include <functional>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// Sets up six fields of one character each and a date that starts out full: its limit of 8 is
// exactly the length of 95/06/14. The six ids must be consecutive, from ID_ROW_FIRST to
// ID_ROW_FIRST + 5.
MRESULT RowsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        for (ULONG id = ID_ROW_FIRST; id < ID_ROW_FIRST + 6; ++id)
            WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(1), nullptr);
        WinSendDlgItemMsg(dialog, ID_DATE, EM_SETTEXTLIMIT, MPFROMSHORT(8), nullptr);
        WinSetDlgItemText(dialog, ID_DATE, "95/06/14");
    }
    return RecordingDialog(dialog, msg, mp1, mp2);
}

struct AutoTabCase {
    const char *what;
    ULONG field;       // where typing starts
    std::string typed; // typed key by key
    ULONG focusAfter;  // the field with the focus afterwards
    std::string text;  // the starting field's text afterwards
};

void PrintTo(const AutoTabCase &c, std::ostream *out)
{
    *out << c.what;
}

class AutoTab : public WindowTest, public ::testing::WithParamInterface<AutoTabCase>
{
};

TEST_P(AutoTab, MovesTheFocusWhenTheFieldIsFull)
{
    const AutoTabCase &c = GetParam();
    ULONG focus = 0;
    std::string text;
    pmtest::OnNextDialog([&](HWND d) {
        // Typing begins in the given field but follows the focus. With 434543 each digit fills one
        // field and moves on, so the sixth digit leaves the focus on ID_DATE while the starting
        // field holds just its 4.
        pmtest::Type(d, c.field, c.typed);
        focus = pmtest::FocusId(d);
        // Read by id and not by focus, because the focus may have moved on. Both values are taken
        // before Escape, while the controls still exist.
        text = pmtest::Text(d, c.field);
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RowsDialog, NULLHANDLE, DLG_ROWS, nullptr);
    EXPECT_EQ(focus, c.focusAfter);
    EXPECT_EQ(text, c.text);
}

// The date case types into a full field: both characters are refused, and the focus stays although
// the field is at its limit. The last case types nothing, so neither the text nor the focus may
// change.
const AutoTabCase autoTabCases[] = {
    {"one character fills hole 1", ID_ROW_FIRST, "4", ID_ROW_FIRST + 1, "4"},
    {"end of the first row goes to the second row", ID_ROW_FIRST + 2, "5", ID_ROW_FIRST + 3, "5"},
    {"the last hole goes on to the date", ID_ROW_FIRST + 5, "3", ID_DATE, "3"},
    {"a whole round typed without Tab", ID_ROW_FIRST, "434543", ID_DATE, "4"},
    {"a full field without auto-tab keeps the focus", ID_DATE, "01", ID_DATE, "95/06/14"},
    {"an empty key does not move on", ID_ROW_FIRST + 1, "", ID_ROW_FIRST + 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, AutoTab, ::testing::ValuesIn(autoTabCases));

TEST_F(WindowTest, FieldRefusesMoreThanItsLimitAndTabsAfterTheLast)
{
    std::vector<ULONG> focus;
    std::string rating, name;
    auto limited = [](HWND d, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_INITDLG)
            WinSendDlgItemMsg(d, ID_RATING, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
        return RecordingDialog(d, msg, mp1, mp2);
    };
    pmtest::OnNextDialog([&](HWND d) {
        // One character at a time, so that the focus can be noted after each key and not just at
        // the end.
        for (char ch : std::string("70.5")) {
            pmtest::Type(d, ID_RATING, std::string(1, ch));
            focus.push_back(pmtest::FocusId(d));
        }
        // The focus is on ID_SLOPE by now, so the field is named again to aim the extra character
        // at the full one.
        pmtest::Type(d, ID_RATING, "9"); // full: refused
        rating = pmtest::Text(d, ID_RATING);
        // The default limit is 32 characters.
        pmtest::Type(d, ID_NAME, std::string(40, 'x'));
        name = pmtest::Text(d, ID_NAME);
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, limited, NULLHANDLE, DLG_ENTRY, nullptr);
    // The first three characters leave room, so the focus stays; the fourth reaches the limit of 4
    // and moves it on at once, without waiting for a refused key.
    EXPECT_EQ(focus, (std::vector<ULONG>{ID_RATING, ID_RATING, ID_RATING, ID_SLOPE}));
    EXPECT_EQ(rating, "70.5");
    EXPECT_EQ(name, std::string(32, 'x'));
}

// The 255 bytes from 1 to 255 in order. Zero is left out because it would end the C string given
// to WinSetDlgItemText. The counter is an int, since an unsigned char could never reach 256 and
// the loop would not end.
std::string AllBytes()
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

// Every byte but 1 to 31, whose glyphs stand for control bytes, survives
// the entry field, set or typed.
TEST_F(WindowTest, EveryCodePageByteSurvivesTheEntryField)
{
    std::string set, typed;
    pmtest::OnNextDialog([&](HWND d) {
        // Must be above 255, or the field would cut the string short; the default limit is 32.
        WinSendDlgItemMsg(d, ID_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(300), nullptr);
        WinSetDlgItemText(d, ID_NAME, AllBytes().c_str());
        set = pmtest::Text(d, ID_NAME);
        // Emptied so that the second reading holds only what was typed.
        WinSetDlgItemText(d, ID_NAME, "");
        pmtest::Type(d, ID_NAME, AllBytes());
        typed = pmtest::Text(d, ID_NAME);
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    // Byte b sits at index b - 1, so dropping 31 characters removes bytes 1 to 31 and leaves the
    // 224 bytes from 32 to 255.
    EXPECT_EQ(set, AllBytes().substr(31));
    EXPECT_EQ(typed, AllBytes().substr(31));
}

// A buffer size and the part of Hello that should fit. The size must be from 1 to 16, as the
// test's real buffer has 16 bytes, and the text must be shorter than the size to leave room for
// the closing zero.
struct BoundCase {
    LONG buffer;
    std::string copied;
};

class QueryTextBounds : public WindowTest, public ::testing::WithParamInterface<BoundCase>
{
};

TEST_P(QueryTextBounds, CopiesAtMostOneLessThanTheBuffer)
{
    const BoundCase &c = GetParam();
    std::string got;
    LONG count = -1;
    pmtest::OnNextDialog([&](HWND d) {
        WinSetDlgItemText(d, ID_NAME, "Hello");
        char buffer[16];
        // The filler shows how far the query wrote: whatever lies past the closing zero must still
        // be a # afterwards.
        std::memset(buffer, '#', sizeof buffer);
        count = WinQueryWindowText(WinWindowFromID(d, ID_NAME), c.buffer, buffer);
        // Copied by length, so the closing zero and the filler behind it are kept for the
        // comparison.
        got.assign(buffer, static_cast<std::size_t>(c.buffer));
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    // The returned count leaves out the closing zero: 2 for a buffer of 3, and 5 for a buffer of
    // 10.
    EXPECT_EQ(count, static_cast<LONG>(c.copied.size()));
    // With a size of 10 this is Hello, a zero and 10 - 1 - 5 = 4 fillers; with a size of 3 it is
    // He and a zero, with no filler.
    EXPECT_EQ(got, c.copied + std::string(1, '\0') + std::string(c.buffer - 1 - c.copied.size(), '#'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, QueryTextBounds,
                         ::testing::Values(BoundCase{1, ""}, BoundCase{3, "He"}, BoundCase{5, "Hell"},
                                           BoundCase{6, "Hello"}, BoundCase{10, "Hello"}));

// The same 16 bits shown both ways. Read as signed, values from 32768 up have 65536 taken off, so
// 65535 shows as -1 and 32768 as -32768.
struct ShortCase {
    USHORT value;
    BOOL isSigned;
    const char *shown;
};

class DialogShort : public WindowTest, public ::testing::WithParamInterface<ShortCase>
{
};

TEST_P(DialogShort, ShowsTheDecimal)
{
    const ShortCase &c = GetParam();
    std::string shown;
    pmtest::OnNextDialog([&](HWND d) {
        WinSetDlgItemShort(d, ID_NAME, c.value, c.isSigned);
        shown = pmtest::Text(d, ID_NAME);
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Values, DialogShort,
                         ::testing::Values(ShortCase{0, TRUE, "0"}, ShortCase{123, TRUE, "123"},
                                           ShortCase{65535, TRUE, "-1"}, ShortCase{65535, FALSE, "65535"},
                                           ShortCase{32768, TRUE, "-32768"},
                                           ShortCase{32768, FALSE, "32768"}));

struct FocusCase {
    const char *what;
    ULONG dialogId;
    std::vector<pmtest::KeyName> keys;
    ULONG focusAfter;
};

void PrintTo(const FocusCase &c, std::ostream *out)
{
    *out << c.what;
}

class FocusKeys : public WindowTest, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(FocusKeys, MoveAmongTheControls)
{
    const FocusCase &c = GetParam();
    ULONG focus = 0;
    pmtest::OnNextDialog([&](HWND d) {
        for (pmtest::KeyName k : c.keys)
            pmtest::Key(d, k);
        focus = pmtest::FocusId(d);
        // Ends the dialog directly, without a key or a click that could depend on where the focus
        // is, so one script serves both templates.
        WinDismissDlg(d, DID_CANCEL);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, c.dialogId, nullptr);
    EXPECT_EQ(focus, c.focusAfter);
}

using K = pmtest::KeyName;
// In DLG_ENTRY five Tabs pass ID_RATING, ID_SLOPE, DID_OK and DID_CANCEL and return to ID_NAME. In
// DLG_GROUP the first Tab lands on ID_GROUP_A; two Rights reach ID_GROUP_C and a third wraps to
// ID_GROUP_A. A second Tab goes straight to DID_CANCEL, because the group counts as one tab stop.
const FocusCase focusCases[] = {
    {"Tab skips the label", DLG_ENTRY, {K::Tab}, ID_RATING},
    {"Tab from the last control wraps", DLG_ENTRY, {K::Tab, K::Tab, K::Tab, K::Tab, K::Tab}, ID_NAME},
    {"Backtab from the first wraps to the last", DLG_ENTRY, {K::Backtab}, DID_CANCEL},
    {"Right walks a group of buttons", DLG_GROUP, {K::Tab, K::Right, K::Right}, ID_GROUP_C},
    {"Right wraps inside the group", DLG_GROUP, {K::Tab, K::Right, K::Right, K::Right}, ID_GROUP_A},
    {"Left goes back inside the group", DLG_GROUP, {K::Tab, K::Left}, ID_GROUP_C},
    {"Tab leaves the group by its tab stop", DLG_GROUP, {K::Tab, K::Tab}, DID_CANCEL},
    {"Left and Right stay inside an entry field", DLG_GROUP, {K::Right, K::Left}, ID_NAME},
};

INSTANTIATE_TEST_SUITE_P(Keys, FocusKeys, ::testing::ValuesIn(focusCases));

TEST_F(WindowTest, ProcedureThatSetsTheFocusKeepsIt)
{
    ULONG focus = 0;
    auto focusSlope = [](HWND d, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_INITDLG) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(d, ID_SLOPE));
            // TRUE says that the procedure has placed the focus itself. With FALSE the dialog
            // would put it on the first tab stop, ID_NAME, and undo the call above.
            return MRFROMLONG(TRUE);
        }
        return RecordingDialog(d, msg, mp1, mp2);
    };
    pmtest::OnNextDialog([&](HWND d) {
        focus = pmtest::FocusId(d);
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, focusSlope, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(focus, ID_SLOPE);
}

TEST_F(WindowTest, EntryFieldNotifiesChangesAndFocus)
{
    std::vector<Received> seen;
    pmtest::OnNextDialog([&](HWND d) {
        pmtest::Type(d, ID_NAME, "ab");
        pmtest::Key(d, pmtest::KeyName::Tab);
        // Copied before Escape, so notifications sent while the dialog closes stay out of the
        // comparison.
        seen = Log();
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    std::vector<std::pair<USHORT, USHORT>> notes;
    for (const Received &r : seen)
        if (r.msg == WM_CONTROL)
            notes.emplace_back(LOUSHORT(r.mp1), HIUSHORT(r.mp1));
    // There is one EN_CHANGE for each character typed, and the field being left reports before the
    // one that gains the focus.
    EXPECT_EQ(notes, (std::vector<std::pair<USHORT, USHORT>>{{ID_NAME, EN_SETFOCUS},
                                                             {ID_NAME, EN_CHANGE},
                                                             {ID_NAME, EN_CHANGE},
                                                             {ID_NAME, EN_KILLFOCUS},
                                                             {ID_RATING, EN_SETFOCUS}}));
}

} // namespace
