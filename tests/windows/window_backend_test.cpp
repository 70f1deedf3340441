// The Win32 window backend's own logic, under Wine's null graphics driver:
// the in-memory dialog template (read back by a reader of its own), a
// dialog with every control kind opened from the program's kind of
// template, the virtual list over a million rows, and the window table's
// stale handles. The broad dialog behaviour is the GUI tests' job, through
// the test driver.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/pmres.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"
#include "tests/windows/win32/nativesend.h"

namespace
{

// ---- a reader of dialog templates, apart from the writer ------------------------
struct ReadItem {
    std::size_t offset;
    unsigned style, id, atom;
    std::wstring text;
};

struct Reader {
    const std::vector<unsigned char> &b;
    std::size_t at = 0;
    unsigned Word()
    {
        unsigned w = b.at(at) | (b.at(at + 1) << 8);
        at += 2;
        return w;
    }
    unsigned Dword()
    {
        unsigned lo = Word();
        return lo | (Word() << 16);
    }
    std::wstring String()
    {
        std::wstring s;
        for (unsigned c; (c = Word()) != 0;)
            s += static_cast<wchar_t>(c);
        return s;
    }
};

std::vector<ReadItem> ReadTemplate(const std::vector<unsigned char> &bytes, std::wstring &title)
{
    Reader r{bytes};
    r.Dword(); // style
    r.Dword(); // extended style
    unsigned count = r.Word();
    for (int i = 0; i < 4; ++i)
        r.Word();
    EXPECT_EQ(r.Word(), 0u); // menu
    EXPECT_EQ(r.Word(), 0u); // class
    title = r.String();
    std::vector<ReadItem> items;
    for (unsigned i = 0; i < count; ++i) {
        r.at = (r.at + 3) & ~std::size_t(3);
        ReadItem item{};
        item.offset = r.at;
        item.style = r.Dword();
        r.Dword();
        for (int k = 0; k < 4; ++k)
            r.Word();
        item.id = r.Word();
        EXPECT_EQ(r.Word(), 0xFFFFu);
        item.atom = r.Word();
        item.text = r.String();
        EXPECT_EQ(r.Word(), 0u); // creation data
        items.push_back(item);
    }
    EXPECT_EQ(r.at, bytes.size());
    return items;
}

TEST(DialogTemplate, ItemsAlignedWithTheirClassesIdsAndTexts)
{
    wn::DialogSpec spec;
    spec.title = L"R\u00e9sum\u00e9"; // odd length: the first item must be padded
    struct Row {
        wn::Control kind;
        unsigned id;
        const wchar_t *text;
        unsigned atom;
    };
    const Row rows[] = {{wn::Control::Static, 10, L"Name:", 0x82},   {wn::Control::Icon, 11, L"", 0x82},
                        {wn::Control::Edit, 12, L"\u00fcber", 0x81}, {wn::Control::ListBox, 13, L"", 0x83},
                        {wn::Control::VirtualList, 14, L"", 0x83},   {wn::Control::Button, 1, L"&OK", 0x80},
                        {wn::Control::Button, 2, L"Cancel", 0x80}};
    for (const Row &row : rows) {
        wn::ControlSpec c;
        c.kind = row.kind;
        c.id = row.id;
        c.text = row.text;
        spec.controls.push_back(c);
    }
    std::wstring title;
    std::vector<ReadItem> items = ReadTemplate(wn::BuildDialogTemplate(spec), title);
    EXPECT_EQ(title, spec.title);
    ASSERT_EQ(items.size(), std::size(rows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].offset % 4, 0u);
        EXPECT_EQ(items[i].id, rows[i].id);
        EXPECT_EQ(items[i].atom, rows[i].atom);
        EXPECT_EQ(items[i].text, std::wstring(rows[i].text));
    }
    // The virtual list holds no strings and draws its rows; the default
    // button is the only BS_DEFPUSHBUTTON (1).
    constexpr unsigned lbsNoData = 0x2000, lbsHasStrings = 0x0040, lbsOwnerDrawFixed = 0x0010;
    EXPECT_EQ(items[4].style & (lbsNoData | lbsHasStrings | lbsOwnerDrawFixed),
              lbsNoData | lbsOwnerDrawFixed);
    EXPECT_EQ(items[3].style & (lbsNoData | lbsHasStrings), lbsHasStrings);
}

// ---- a dialog of every control kind, from a template -----------------------------
constexpr ULONG idDialog = 900, idLabel = 901, idIcon = 902, idEntry = 903, idFigure = 904, idNames = 905,
                idLines = 906;

const DlgItemTemplate everyKind[] = {
    {WC_STATIC, idLabel, "Gr\x81n name:", SS_TEXT | DT_LEFT | WS_VISIBLE, 8, 80, 60, 8, nullptr},
    {WC_ENTRYFIELD, idEntry, "", ES_CENTER | ES_AUTOTAB | ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 70, 80, 60, 8,
     nullptr},
    {WC_STATIC, idIcon, "#1", SS_ICON | WS_VISIBLE, 150, 70, 20, 20, nullptr},
    {WC_ENTRYFIELD, idFigure, "", ES_READONLY | WS_VISIBLE, 70, 66, 60, 8, nullptr},
    {WC_LISTBOX, idNames, "", WS_TABSTOP | WS_VISIBLE, 8, 30, 100, 30, nullptr},
    {WC_LISTBOX, idLines, "", WS_VISIBLE, 110, 30, 100, 30, "2.System VIO"},
    {WC_BUTTON, DID_OK, "~OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 8, 8, 40, 12, nullptr},
    {WC_BUTTON, DID_CANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 8, 40, 12, nullptr},
};
const DlgTemplate dialogs[] = {{idDialog, "Every kind", FCF_TITLEBAR | FCF_SYSMENU, WS_VISIBLE | FS_DLGBORDER,
                                20, 20, 220, 100, everyKind, std::size(everyKind)}};

// The program's own icon, so the icon control has a real ICO to show.
const unsigned char *IconBytes(std::size_t &size);

struct Heard {
    std::vector<std::pair<ULONG, ULONG>> controls; // (id, notification)
    std::vector<ULONG> commands;
    int activations = 0;
};
Heard heard;

MRESULT TestDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        heard.controls.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return nullptr;
    case WM_COMMAND:
        heard.commands.push_back(SHORT1FROMMP(mp1));
        break;
    case WM_ACTIVATE:
        heard.activations += LONGFROMMP(mp1) ? 1 : 0;
        return nullptr;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class Dialogs : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        static ResourceCatalogue catalogue{};
        static ImageTemplate icon{1, nullptr, 0};
        icon.bytes = IconBytes(icon.size);
        catalogue.dialogs = dialogs;
        catalogue.dialogCount = std::size(dialogs);
        catalogue.icons = &icon;
        catalogue.iconCount = 1;
        WinSetProgramResources(&catalogue);
        WinInitialize(0);
        WinCreateMsgQueue(1, 0);
    }
    void SetUp() override
    {
        heard = Heard{};
        pm::Hooks().dialogTimeout = [] { return 20000; };
        pm::Hooks().dialogAbandoned = [](HWND, const std::string &) { ADD_FAILURE() << "dialog abandoned"; };
    }
    void TearDown() override { pm::Hooks() = pm::TestHooks{}; }

    // Runs the dialog with `script` inside its loop; returns its result.
    ULONG Run(std::function<void(HWND)> script)
    {
        pm::Hooks().dialogShown = std::move(script);
        return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestDialogProc, NULLHANDLE, idDialog, nullptr);
    }
    static void *Native(HWND dialog, ULONG id) { return pm::NativeOf(WinWindowFromID(dialog, id)); }
    static bool Key(HWND dialog, ULONG id, wn::Key key) { return wn::OnKey(Native(dialog, id), key, false); }
};

TEST_F(Dialogs, EveryControlFoundByIdWithCp437TextsAndEnterPressesTheDefault)
{
    const std::size_t before = pm::LiveWindowCount();
    ULONG result = Run([](HWND dialog) {
        for (ULONG id : {idLabel, idIcon, idEntry, idFigure, idNames, idLines, DID_OK, DID_CANCEL}) {
            SCOPED_TRACE(id);
            EXPECT_NE(Native(dialog, id), nullptr);
        }
        EXPECT_EQ(wn::GetText(Native(dialog, idLabel)), L"Gr\u00fcn name:");
        EXPECT_EQ(wn::GetText(Native(dialog, DID_OK)), L"&OK");
        // Every printable byte of code page 437 goes through the native
        // field and back unchanged.
        std::string all;
        for (int b = 0x20; b <= 0xFF; ++b)
            if (b != 0x7F)
                all += static_cast<char>(b);
        WinSendDlgItemMsg(dialog, idEntry, EM_SETTEXTLIMIT, MPFROMSHORT(static_cast<USHORT>(all.size())),
                          nullptr);
        WinSetDlgItemText(dialog, idEntry, all.c_str());
        std::vector<char> back(all.size() + 8);
        WinQueryDlgItemText(dialog, idEntry, static_cast<LONG>(back.size()), back.data());
        EXPECT_EQ(std::string(back.data()), all);
        // The first focus is the first tab stop; Enter there presses the
        // default button.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, idEntry));
        EXPECT_TRUE(Key(dialog, idEntry, wn::Key::Enter));
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(heard.commands, std::vector<ULONG>{DID_OK});
    EXPECT_GE(heard.activations, 1);
    EXPECT_EQ(pm::LiveWindowCount(), before);
}

TEST_F(Dialogs, EscapeCancelsAndTypedCharactersMustBeCp437)
{
    std::string typed;
    ULONG result = Run([&typed](HWND dialog) {
        void *entry = Native(dialog, idEntry);
        struct Case {
            wchar_t c;
            bool taken;
        };
        const Case cases[] = {{L'a', true},       {L'\u00e9', true},  {L'\u2591', true},
                              {L'\u20ac', false}, {L'\u263a', false}, {L'\u0100', false}};
        for (const Case &c : cases)
            EXPECT_EQ(wn::OnCharacter(entry, c.c), c.taken) << static_cast<int>(c.c);
        // The same through Windows' own queue, then Escape: the characters
        // reach the field before the key ends the dialog.
        for (const Case &c : cases)
            wn::PostCharacter(entry, c.c);
        pm::Pump(false);
        char text[16];
        WinQueryDlgItemText(dialog, idEntry, sizeof text, text);
        typed = text;
        wn::PostKey(entry, wn::Key::Escape);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(typed, "a\x82\xb0"); // a, é, ░ in code page 437
    EXPECT_EQ(heard.commands, std::vector<ULONG>{DID_CANCEL});
}

TEST_F(Dialogs, AFieldFilledToItsLimitByTypingMovesTheFocusOn)
{
    Run([](HWND dialog) {
        WinSendDlgItemMsg(dialog, idEntry, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
        WinSetDlgItemText(dialog, idEntry, "ab"); // set by the program: stays
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, idEntry));
        WinSetDlgItemText(dialog, idEntry, "");
        for (wchar_t c : std::wstring(L"xyzw"))
            wn::PostCharacter(Native(dialog, idEntry), c);
        pm::Pump(false);
        char text[8];
        WinQueryDlgItemText(dialog, idEntry, sizeof text, text);
        EXPECT_STREQ(text, "xyz");
        // Tab's next stop: the read-only figure after it.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, idFigure));
        WinDismissDlg(dialog, DID_OK);
    });
}

TEST_F(Dialogs, NamesSortedAndTheFirstDownSelectsTheFirstRow)
{
    Run([](HWND dialog) {
        for (const char *name : {"smith", "Adams", "Smith",
                                 "\x8e"
                                 "berg"}) // Ä
            WinSendDlgItemMsg(dialog, idNames, LM_INSERTITEM,
                              MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP(name));
        void *list = Native(dialog, idNames);
        // The list store's order: letter case folded (Ä as ä, byte 0x84, after
        // the plain letters), equal names then by their bytes.
        const std::vector<std::wstring> shown = {L"Adams", L"Smith", L"smith", L"\u00c4berg"};
        ASSERT_EQ(wn::ListCount(list), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(wn::ListText(list, i), shown[i]);
        EXPECT_EQ(LONGFROMMR(
                      WinSendDlgItemMsg(dialog, idNames, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)),
                  static_cast<ULONG>(static_cast<LONG>(LIT_NONE)));
        heard.controls.clear();
        EXPECT_TRUE(Key(dialog, idNames, wn::Key::Down));
        EXPECT_EQ(LONGFROMMR(
                      WinSendDlgItemMsg(dialog, idNames, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)),
                  0u);
        EXPECT_EQ(heard.controls, (std::vector<std::pair<ULONG, ULONG>>{{idNames, LN_SELECT}}));
        // Enter in a list box tells the list, not the default button.
        EXPECT_TRUE(Key(dialog, idNames, wn::Key::Enter));
        EXPECT_EQ(heard.controls.back(), (std::pair<ULONG, ULONG>{idNames, LN_ENTER}));
        WinDismissDlg(dialog, DID_OK);
    });
}

TEST_F(Dialogs, AMillionRoundLinesInTheVirtualList)
{
    Run([](HWND dialog) {
        constexpr ULONG rows = 1000000;
        LBOXBLOCK block;
        char line[64];
        for (ULONG i = 0; i < rows; ++i) {
            // Dates as text: ascending here, the list turns them round.
            int n = std::snprintf(line, sizeof line, "%02u/%02u/%02u round %07u", 10 + i / 100000 % 90,
                                  1 + i / 10000 % 12, 1 + i % 28, i);
            block.Append(line, static_cast<std::size_t>(n));
        }
        ULONG added = LONGFROMMR(WinSendDlgItemMsg(dialog, idLines, LM_INSERTITEMBLOCK,
                                                   MPFROMSHORT(static_cast<USHORT>(LIT_SORTDESCENDING)),
                                                   MPFROMP(&block)));
        EXPECT_EQ(added, rows);
        void *list = Native(dialog, idLines);
        EXPECT_EQ(wn::ListCount(list), rows);
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog, idLines, LM_QUERYITEMCOUNT, nullptr, nullptr)), rows);
        // What the list paints is the store's row, first and last.
        std::string first, last;
        HWND h = WinWindowFromID(dialog, idLines);
        ASSERT_TRUE(pm::ListItemText(h, 0, first));
        ASSERT_TRUE(pm::ListItemText(h, rows - 1, last));
        EXPECT_GT(first, last);
        std::wstring painted;
        ASSERT_TRUE(wn::OnRowText(list, static_cast<long>(rows - 1), painted));
        EXPECT_EQ(painted, pm::Widen437(last));
        EXPECT_FALSE(wn::OnRowText(list, static_cast<long>(rows), painted));
        // A selection past 16 bits, asked for with the full index.
        WinSendDlgItemMsg(dialog, idLines, LM_SELECTITEM, MPFROMLONG(rows - 2), MPFROMLONG(TRUE));
        EXPECT_EQ(wn::ListSelection(list), static_cast<long>(rows - 2));
        EXPECT_EQ(LONGFROMMR(
                      WinSendDlgItemMsg(dialog, idLines, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)),
                  rows - 2);
        // A thumb let go past 16 bits: the row it was dragged to stays at
        // the top, not the row its low 16 bits name (41,248), whether the
        // bar still holds the position or not.
        for (long barHolds : {-1L, 7L}) {
            WinSendDlgItemMsg(dialog, idLines, LM_SETTOPINDEX, MPFROMLONG(500000), nullptr);
            nativesend::ThumbReleased(list, 500000, barHolds);
            EXPECT_EQ(wn::ListTop(list), 500000) << barHolds;
        }
        WinSendDlgItemMsg(dialog, idLines, LM_DELETEALL, nullptr, nullptr);
        EXPECT_EQ(wn::ListCount(list), 0u);
        WinDismissDlg(dialog, DID_OK);
    });
}

// Rows "line 0000000" ... given on demand.
class NumberedRows : public LBOXROWS
{
  public:
    explicit NumberedRows(ULONG count) : count_(count) {}
    ULONG Count() const override { return count_; }
    std::size_t MaxLength() const override { return 16; }
    std::size_t Text(ULONG row, char *out) const override
    {
        char text[24];
        int n = std::snprintf(text, sizeof text, "line %07lu", static_cast<unsigned long>(row));
        std::memcpy(out, text, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }
    ULONG Longest() const override { return 0; }

  private:
    ULONG count_;
};

TEST_F(Dialogs, AMillionRowsFromARowSourceInTheVirtualList)
{
    Run([](HWND dialog) {
        constexpr ULONG rows = 1000000;
        std::unique_ptr<LBOXROWS> source = std::make_unique<NumberedRows>(rows);
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog, idLines, LM_SETROWSOURCE, nullptr, MPFROMP(&source))),
                  rows);
        void *list = Native(dialog, idLines);
        EXPECT_EQ(wn::ListCount(list), rows);
        EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog, idLines, LM_QUERYITEMCOUNT, nullptr, nullptr)), rows);
        // The list paints the source's rows, to the last.
        std::wstring painted;
        ASSERT_TRUE(wn::OnRowText(list, 0, painted));
        EXPECT_EQ(painted, L"line 0000000");
        ASSERT_TRUE(wn::OnRowText(list, static_cast<long>(rows - 1), painted));
        EXPECT_EQ(painted, L"line 0999999");
        EXPECT_FALSE(wn::OnRowText(list, static_cast<long>(rows), painted));
        // The first Down selects the first row; the selected row's text is
        // asked for as in any list.
        heard.controls.clear();
        EXPECT_TRUE(Key(dialog, idLines, wn::Key::Down));
        EXPECT_EQ(heard.controls, (std::vector<std::pair<ULONG, ULONG>>{{idLines, LN_SELECT}}));
        WinSendDlgItemMsg(dialog, idLines, LM_SELECTITEM, MPFROMLONG(12345), MPFROMLONG(TRUE));
        const ULONG selected = LONGFROMMR(
            WinSendDlgItemMsg(dialog, idLines, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
        EXPECT_EQ(selected, 12345u);
        char text[32] = {};
        WinSendDlgItemMsg(dialog, idLines, LM_QUERYITEMTEXT,
                          MPFROM2SHORT(static_cast<USHORT>(selected), sizeof text), MPFROMP(text));
        EXPECT_STREQ(text, "line 0012345");
        // The last row of a million, scrolled to and selected.
        WinSendDlgItemMsg(dialog, idLines, LM_SETTOPINDEX, MPFROMLONG(rows - 1), nullptr);
        WinSendDlgItemMsg(dialog, idLines, LM_SELECTITEM, MPFROMLONG(rows - 1), MPFROMLONG(TRUE));
        EXPECT_EQ(wn::ListSelection(list), static_cast<long>(rows - 1));
        EXPECT_GT(wn::ListTop(list), static_cast<long>(rows - 100));
        WinSendDlgItemMsg(dialog, idLines, LM_DELETEALL, nullptr, nullptr);
        EXPECT_EQ(wn::ListCount(list), 0u);
        WinDismissDlg(dialog, DID_OK);
    });
}

// ---- the window table -----------------------------------------------------------------
MRESULT Answer42(HWND, ULONG, MPARAM, MPARAM)
{
    return MRFROMLONG(42);
}

TEST(WindowTable, StaleHandlesAnswerNothing)
{
    HWND first = PmCreateObjectWindow(Answer42, 7);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(first, WM_USER, nullptr, nullptr)), 42u);
    ASSERT_TRUE(WinDestroyWindow(first));
    // The slot is taken again by the next window, under a new generation.
    HWND second = PmCreateObjectWindow(Answer42, 7);
    EXPECT_NE(second, first);
    EXPECT_EQ(second & 0xFFFFu, first & 0xFFFFu);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(first, WM_USER, nullptr, nullptr)), 0u);
    EXPECT_FALSE(WinPostMsg(first, WM_USER, nullptr, nullptr));
    EXPECT_FALSE(WinIsWindow(1, first));
    EXPECT_EQ(WinQueryWindowUShort(first, QWS_ID), 0);
    char text[8] = "x";
    EXPECT_EQ(WinQueryWindowText(first, sizeof text, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(WinDestroyWindow(first));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(second, WM_USER, nullptr, nullptr)), 42u);
    WinDestroyWindow(second);
}

} // namespace

#include "resources/catalogue.h"

namespace
{
const unsigned char *IconBytes(std::size_t &size)
{
    const ResourceCatalogue &program = ProgramResources();
    size = program.iconCount ? program.icons[0].size : 0;
    return program.iconCount ? program.icons[0].bytes : nullptr;
}
} // namespace
