// The dialog templates of the catalogue against the program's dialog
// layouts: which templates exist, their frames, every control's id, class,
// text and rectangle, the tab order, and the styles users rely on (the
// default button, auto-tab fields, read-only figures, list fonts).
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window/pm.h"
#include "resources/catalogue.h"

namespace
{

// The control kinds of the layouts, turned into window classes by ClassOf. The WC_ values are
// compared as pointers, not as text, so the templates must use the same constants.
enum Kind { Static, Entry, List, Button };

PCSZ ClassOf(Kind kind)
{
    switch (kind) {
    case Static:
        return WC_STATIC;
    case Entry:
        return WC_ENTRYFIELD;
    case List:
        return WC_LISTBOX;
    case Button:
        return WC_BUTTON;
    }
    return nullptr;
}

// One control as the layouts give it. A width range (cxMin, cxMax) stands
// where the layout allows a choice.
struct Control {
    // Unique only within one dialog: 606 is a label of the statistics dialog and also the text of
    // the notices 605 and 8300.
    ULONG id;
    Kind kind;
    // Compared letter for letter, trailing blanks included; "*" accepts whatever text is there as
    // long as it is not empty.
    std::string text;
    // Measured from the dialog's lower left corner, so y + cy is the top edge. Equal cxMin and
    // cxMax demand that exact width.
    SHORT x, y, cxMin, cxMax, cy;
};

// Shorthand for a control of fixed width: cx goes into both bounds, so the two width checks later
// amount to equality.
Control C(ULONG id, Kind kind, std::string text, SHORT x, SHORT y, SHORT cx, SHORT cy)
{
    return Control{id, kind, std::move(text), x, y, cx, cx, cy};
}

// An unknown id is reported and answered with an empty template kept in a static, so the returned
// reference stays valid and the calling test goes on to its own checks. Of two templates with one
// id the first is returned.
const DlgTemplate &Template(ULONG id)
{
    const ResourceCatalogue &c = ProgramResources();
    for (std::size_t i = 0; i < c.dialogCount; ++i)
        if (c.dialogs[i].id == id)
            return c.dialogs[i];
    ADD_FAILURE() << "no template " << id;
    static const DlgTemplate none{};
    return none;
}

// Reports nothing when the id is missing, because the button test uses the null to learn which of
// OK and Cancel a dialog has. Tests that need the control assert on the result themselves.
const DlgItemTemplate *Item(const DlgTemplate &dlg, ULONG id)
{
    for (std::size_t i = 0; i < dlg.count; ++i)
        if (dlg.items[i].id == id)
            return &dlg.items[i];
    return nullptr;
}

// The hole rows of the two addition dialogs: holes 1 to 9 above, 10 to 18
// below; hole k of a row has its number at x = 10 + 30 (k - 1) and its
// field at x = 12 + 30 (k - 1).
void AddHoleRows(std::vector<Control> &out, ULONG (*labelId)(int), ULONG firstField, SHORT cxMin, SHORT cxMax)
{
    // Hole 12, for example: k is 11 % 9 + 1 = 3, so its number stands at x = 70, y = 60 and its
    // field at x = 72, y = 42. With firstField 3028 that field has the id 3039.
    for (int hole = 1; hole <= 18; ++hole) {
        int k = (hole - 1) % 9 + 1;
        bool front = hole <= 9;
        auto x = static_cast<SHORT>(10 + 30 * (k - 1));
        out.push_back(Control{labelId(hole), Static, std::to_string(hole), x, SHORT(front ? 100 : 60), cxMin,
                              cxMax, 8});
        out.push_back(
            C(firstField + ULONG(hole - 1), Entry, "", SHORT(x + 2), SHORT(front ? 82 : 42), 16, 8));
    }
}

// Every control of every template, as the layouts give them.
std::map<ULONG, std::vector<Control>> ExpectedControls()
{
    // Keyed by dialog id, with the same 19 dialogs as the frame table below. A new dialog has to
    // go into both: the control test walks this map, the frame and button tests that table.
    std::map<ULONG, std::vector<Control>> t;
    t[800] = {C(401, Static, "First Name", 10, 60, 60, 8),
              C(402, Static, "Last Name", 10, 40, 60, 8),
              C(801, Entry, "", 92, 62, 76, 8),
              C(802, Entry, "", 92, 42, 96, 8),
              C(1, Button, "OK", 9, 9, 43, 20),
              C(2, Button, "Cancel", 61, 9, 43, 20)};
    t[303] = {C(302, List, "", 10, 28, 200, 76), C(2, Button, "Cancel", 8, 4, 43, 20)};
    t[321] = {C(320, List, "", 10, 30, 190, 50), C(1, Button, "OK", 8, 6, 43, 20),
              C(2, Button, "Cancel", 59, 6, 43, 20)};
    // Here button 2 reads "Abort"; the id, not the text, is what makes it the cancel button.
    t[402] = {C(3062, List, "", 10, 27, 200, 75), C(2, Button, "Abort", 8, 3, 43, 20)};
    t[403] = {C(3010, List, "", 10, 30, 190, 50), C(1, Button, "OK", 8, 6, 43, 20),
              C(2, Button, "Cancel", 58, 6, 43, 20)};

    t[3000] = {C(3001, Static, "Course Name", 10, 180, 70, 8),
               C(3002, Entry, "", 92, 182, 176, 8),
               C(3003, Static, "Course Rating", 10, 160, 70, 8),
               C(3004, Entry, "", 92, 162, 23, 8),
               C(3005, Static, "Course Slope", 10, 140, 70, 8),
               C(3006, Entry, "", 92, 142, 16, 8),
               C(3007, Static, "Course Length", 130, 160, 70, 8),
               C(3008, Entry, "", 212, 162, 32, 8),
               C(3009, Static, "Enter the par rating for each hole below", 10, 120, 260, 8),
               C(1, Button, "OK", 9, 11, 43, 20),
               C(2, Button, "Cancel", 63, 11, 43, 20)};
    // Gives the hole numbers the ids 3010 to 3027 and the par fields 3028 to 3045. The lambda
    // captures nothing, which lets it convert to the plain function pointer that AddHoleRows
    // takes.
    AddHoleRows(
        t[3000], [](int hole) { return ULONG(3009 + hole); }, 3028, 16, 20);

    // The date field is 4039, the id right after the last score field 4038, which lets the tab
    // test name all nineteen fields as one range.
    t[4000] = {C(4001, Static, "Enter the score for each hole below", 10, 120, 260, 8),
               C(102, Static, "Date played", 10, 12, 57, 8), C(4039, Entry, "", 78, 13, 45, 8),
               C(1, Button, "OK", 177, 10, 43, 20), C(2, Button, "Cancel", 227, 10, 43, 20)};
    // The number of hole 18 is static 4020; holes 1 to 17 are 4002 to 4018.
    AddHoleRows(
        t[4000], [](int hole) { return ULONG(hole == 18 ? 4020 : 4001 + hole); }, 4021, 17, 20);

    // The three round lists share the list box and differ elsewhere by a unit or two and in the
    // label's capital, so only those values are spelled out. In 502 the label ends at 270 + 65 =
    // 335, left of the field at 345, which itself ends at 381, inside the frame's 390.
    struct ListVariant {
        ULONG id;
        const char *label;
        SHORT labelX, labelY, labelCx, fieldX, fieldY, cancelY;
    };
    for (const ListVariant &v : {ListVariant{502, "Round count =", 270, 9, 65, 345, 8, 4},
                                 ListVariant{505, "Round Count =", 268, 9, 66, 344, 8, 3},
                                 ListVariant{508, "Round Count =", 269, 10, 65, 344, 9, 3}})
        t[v.id] = {
            C(6001, List, "", 8, 27, 374, 90), C(101, Static, v.label, v.labelX, v.labelY, v.labelCx, 8),
            C(8359, Entry, "0", v.fieldX, v.fieldY, 36, 12), C(2, Button, "Cancel", 6, v.cancelY, 43, 20)};
    for (ULONG id : {503u, 509u})
        t[id] = {C(6003, List, "", 8, 29, 374, 90), C(1, Button, "OK", 6, 6, 43, 20),
                 C(2, Button, "Cancel", 59, 6, 43, 20)};
    t[507] = {C(6003, List, "", 8, 29, 374, 90), C(1, Button, "OK", 7, 4, 43, 20),
              C(2, Button, "Cancel", 56, 4, 43, 20)};

    // Every figure is created with the text "0". The rows are not evenly spaced and the heights
    // vary between 9 and 10 (7 and 8 for labels), so each rectangle is written out. The right
    // column's fields end at 348 + 36 = 384, inside the frame's 401.
    t[8350] = {
        C(611, Static, "Average Score =", 45, 141, 76, 8),
        C(8664, Entry, "0", 159, 141, 36, 9),
        C(616, Static, "Last 5 Average Score =", 30, 128, 106, 8),
        C(8666, Entry, "0", 159, 128, 36, 9),
        C(612, Static, "Course Average Score =", 29, 115, 108, 8),
        C(8665, Entry, "0", 159, 115, 36, 9),
        C(617, Static, "Course Last 5 Average Score =", 14, 102, 138, 8),
        C(8667, Entry, "0", 159, 101, 36, 10),
        C(607, Static, "All Rounds Handicap = ", 33, 88, 100, 8),
        C(8360, Entry, "0", 159, 87, 36, 10),
        C(606, Static, "Last 5 Handicap = ", 41, 75, 84, 8),
        C(8361, Entry, "0", 159, 74, 36, 10),
        C(608, Static, "Course Handicap = ", 41, 63, 84, 7),
        C(8362, Entry, "0", 159, 61, 36, 10),
        C(618, Static, "Course Last 5 Handicap = ", 27, 50, 112, 7),
        C(8668, Entry, "0", 159, 49, 36, 9),
        C(623, Static, "USGA (QRA) Handicap = ", 25, 37, 112, 7),
        C(8673, Entry, "0", 159, 36, 36, 9),
        C(615, Static, "All Rounds Birdie Percentage =", 205, 141, 135, 8),
        C(8652, Entry, "0", 348, 141, 36, 9),
        C(614, Static, "All Rounds Par Percentage =", 210, 128, 125, 8),
        C(8650, Entry, "0", 348, 128, 36, 9),
        C(613, Static, "All Rounds Bogey Percentage =", 206, 115, 133, 8),
        C(8651, Entry, "0", 348, 115, 36, 9),
        C(619, Static, "Average Strokes Per Hole =", 212, 102, 121, 8),
        C(8669, Entry, "0", 348, 102, 36, 9),
        C(620, Static, "Average Strokes Par 3's =", 212, 88, 121, 8),
        C(8670, Entry, "0", 348, 88, 36, 9),
        C(621, Static, "Average Strokes Par 4's =", 212, 75, 121, 8),
        C(8671, Entry, "0", 348, 75, 36, 9),
        C(622, Static, "Average Strokes Par 5's =", 212, 62, 121, 8),
        C(8672, Entry, "0", 348, 62, 36, 9),
        C(609, Static, "Rounds Played = ", 233, 49, 78, 8),
        C(8358, Entry, "0", 348, 49, 36, 9),
        C(610, Static, "18 Hole Rounds =", 234, 36, 76, 8),
        C(8357, Entry, "0", 348, 36, 36, 9),
        C(1, Button, "OK", 179, 5, 43, 20),
    };

    // The About box's credit lines are our own: any text will do there.
    t[8000] = {C(8001, Static, "*", 10, 50, 180, 8), C(8002, Static, "*", 10, 40, 180, 8),
               C(8004, Static, "#99", 10, 10, 21, 16), C(8005, Static, "#99", 170, 10, 21, 16),
               C(1, Button, "OK", 79, 9, 43, 20)};
    t[4500] = {C(4501, Static, "Golfer and Course not choosen", 10, 40, 180, 8),
               C(1, Button, "OK", 79, 6, 43, 20)};
    t[605] = {C(606, Static, "Golfer not chossen", 10, 40, 180, 8), C(1, Button, "OK", 79, 8, 43, 20)};
    t[608] = {C(609, Static, "Course not choosen", 10, 40, 180, 8), C(1, Button, "OK", 79, 10, 43, 20)};
    t[8300] = {C(606, Static, "Not enough rounds to compute", 10, 40, 180, 8),
               C(1, Button, "OK", 79, 10, 43, 20)};
    return t;
}

// What the frame test expects of one dialog. The rows also decide which dialogs may exist at all,
// so a new template needs a row here.
struct Frame {
    ULONG id;
    const char *title; // null: no title bar
    SHORT cx, cy;
};

// Every dialog the main window runs with WinDlgBox, and nothing else.
const Frame frames[] = {
    {303, "Golfer Choose", 220, 108},
    {321, "Golfer Delete", 220, 84},
    {800, "Golfer Addition", 220, 84},
    {402, "Course Choose", 220, 106},
    {403, "Course Delete", 220, 84},
    {3000, "Course Addition", 280, 200},
    {4000, "Round Addition", 280, 140},
    {502, "Rounds List", 390, 127},
    {505, "Rounds List", 390, 127},
    {508, "Rounds List", 390, 127},
    {503, "Round Selection", 390, 129},
    {507, "Round Selection", 390, 129},
    {509, "Round Selection", 390, 129},
    {8350, nullptr, 401, 157},
    {8000, nullptr, 200, 74},
    {4500, nullptr, 200, 64},
    {605, nullptr, 200, 64},
    {608, nullptr, 200, 64},
    {8300, nullptr, 200, 64},
};

TEST(DialogTemplates, AreExactlyTheDialogsTheProgramRuns)
{
    const ResourceCatalogue &c = ProgramResources();
    // Multisets rather than sets, so that a template listed twice shows as a difference and is not
    // swallowed.
    std::multiset<ULONG> present;
    for (std::size_t i = 0; i < c.dialogCount; ++i)
        present.insert(c.dialogs[i].id);
    std::multiset<ULONG> expected;
    for (const Frame &f : frames)
        expected.insert(f.id);
    EXPECT_EQ(present, expected);
}

TEST(DialogTemplates, FramesHaveTheirTitlesSizesAndStyles)
{
    for (const Frame &f : frames) {
        SCOPED_TRACE("dialog " + std::to_string(f.id));
        const DlgTemplate &dlg = Template(f.id);
        // Compared whole: an extra style bit fails as much as a missing one.
        EXPECT_EQ(dlg.style, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER);
        EXPECT_EQ(dlg.cx, f.cx);
        EXPECT_EQ(dlg.cy, f.cy);
        if (f.title) {
            EXPECT_EQ(dlg.frameFlags, FCF_TITLEBAR | FCF_SYSMENU);
            EXPECT_STREQ(dlg.title, f.title);
        } else {
            EXPECT_EQ(dlg.frameFlags, 0u);
            ASSERT_NE(dlg.title, nullptr);
        }
    }
    // The statistics dialog keeps its place and its unseen window text.
    const DlgTemplate &stats = Template(8350);
    EXPECT_EQ(stats.x, 72);
    EXPECT_EQ(stats.y, 76);
    EXPECT_STREQ(stats.title, "Dialog Title");
}

TEST(DialogTemplates, EveryControlHasItsIdClassTextAndRectangle)
{
    for (const auto &[dialogId, controls] : ExpectedControls()) {
        SCOPED_TRACE("dialog " + std::to_string(dialogId));
        const DlgTemplate &dlg = Template(dialogId);
        // An equal count, together with each expected id being found, leaves no room for a control
        // that the layouts do not know.
        EXPECT_EQ(dlg.count, controls.size());
        for (const Control &want : controls) {
            SCOPED_TRACE("control " + std::to_string(want.id));
            const DlgItemTemplate *item = Item(dlg, want.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->windowClass, ClassOf(want.kind));
            ASSERT_NE(item->text, nullptr);
            if (want.text == "*")
                EXPECT_GT(std::strlen(item->text), 0u);
            else
                EXPECT_EQ(item->text, want.text);
            EXPECT_EQ(item->x, want.x);
            EXPECT_EQ(item->y, want.y);
            EXPECT_GE(item->cx, want.cxMin);
            EXPECT_LE(item->cx, want.cxMax);
            EXPECT_EQ(item->cy, want.cy);
            EXPECT_TRUE(item->style & WS_VISIBLE);
            // Catches a control cut off by the frame: the number of hole 9 in Course Addition may
            // reach 250 + 20 = 270 of the 280 units.
            EXPECT_LE(item->x + item->cx, dlg.cx) << "sticks out on the right";
            EXPECT_LE(item->y + item->cy, dlg.cy) << "sticks out at the top";
        }
        // insert gives false in second for an id already seen. With a repeated id, Item would find
        // only the first of the two controls.
        std::set<ULONG> ids;
        for (std::size_t i = 0; i < dlg.count; ++i)
            EXPECT_TRUE(ids.insert(dlg.items[i].id).second) << "id " << dlg.items[i].id << " twice";
    }
}

// The Tab key follows the order of the items in the template, so moving a control there moves its
// tab stop too. Whole vectors are compared, so an unlisted control with WS_TABSTOP fails as well
// as one out of place.
TEST(DialogTemplates, TabStopsComeInTheOrderUsersFillThem)
{
    auto range = [](ULONG first, ULONG last) {
        std::vector<ULONG> ids;
        for (ULONG id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    };
    // In 502, 505 and 508 only Cancel is a stop; their list and count field are passed over. The
    // selection dialogs 503, 507 and 509 have the list first, then OK and Cancel.
    std::map<ULONG, std::vector<ULONG>> expected = {
        {800, {801, 802, 1, 2}},
        {303, {302, 2}},
        {321, {320, 1, 2}},
        {402, {3062, 2}},
        {403, {3010, 1, 2}},
        {502, {2}},
        {505, {2}},
        {508, {2}},
        {503, {6003, 1, 2}},
        {507, {6003, 1, 2}},
        {509, {6003, 1, 2}},
        {8350, {1}},
        {8000, {1}},
        {4500, {1}},
        {605, {1}},
        {608, {1}},
        {8300, {1}},
    };
    // The four fields above the holes come first, then the pars of holes 1 to 18, then the
    // buttons. Round Addition begins with the scores instead and has the date after them.
    expected[3000] = {3002, 3004, 3006, 3008};
    for (ULONG id : range(3028, 3045))
        expected[3000].push_back(id);
    expected[3000].insert(expected[3000].end(), {1, 2});
    expected[4000] = range(4021, 4039);
    expected[4000].insert(expected[4000].end(), {1, 2});

    for (const auto &[dialogId, order] : expected) {
        const DlgTemplate &dlg = Template(dialogId);
        std::vector<ULONG> tabStops;
        for (std::size_t i = 0; i < dlg.count; ++i)
            if (dlg.items[i].style & WS_TABSTOP)
                tabStops.push_back(dlg.items[i].id);
        EXPECT_EQ(tabStops, order) << "dialog " << dialogId;
    }
}

TEST(DialogTemplates, ButtonsAreGroupedTabStopsAndCancelIsTheDefault)
{
    for (const Frame &f : frames) {
        const DlgTemplate &dlg = Template(f.id);
        const DlgItemTemplate *ok = Item(dlg, DID_OK);
        const DlgItemTemplate *cancel = Item(dlg, DID_CANCEL);
        SCOPED_TRACE("dialog " + std::to_string(f.id));
        // Some dialogs have a single button, so a null is passed over here; whether at least one
        // exists is checked further down.
        for (const DlgItemTemplate *button : {ok, cancel})
            if (button) {
                // Both bits have to be set; testing the masked value for nonzero would accept just
                // one of them.
                EXPECT_EQ(button->style & (WS_TABSTOP | WS_GROUP), WS_TABSTOP | WS_GROUP);
            }
        // Where both buttons exist, Cancel alone is the default, the one Enter presses; a dialog
        // with a single button has that one as its default.
        if (ok && cancel) {
            EXPECT_FALSE(ok->style & BS_DEFAULT);
            EXPECT_TRUE(cancel->style & BS_DEFAULT);
        } else {
            const DlgItemTemplate *only = ok ? ok : cancel;
            // Fails when a dialog has neither button, as only is then the null taken from cancel.
            ASSERT_NE(only, nullptr);
            EXPECT_TRUE(only->style & BS_DEFAULT);
        }
        // No other control is a button.
        for (std::size_t i = 0; i < dlg.count; ++i)
            if (dlg.items[i].id != DID_OK && dlg.items[i].id != DID_CANCEL) {
                EXPECT_FALSE(dlg.items[i].windowClass == WC_BUTTON) << dlg.items[i].id;
            }
    }
}

TEST(DialogTemplates, EntryFieldsHaveTheirStyles)
{
    // For the short figures typed one after another: ES_AUTOTAB moves on to the next field once
    // the field's text limit is reached.
    constexpr ULONG numberField = ES_CENTER | ES_AUTOSCROLL | ES_MARGIN | ES_AUTOTAB;
    // The mask of styles under test. ES_RIGHT is in it although no case asks for it, so a
    // right-aligned field fails the exact comparison.
    constexpr ULONG entryStyles = ES_CENTER | ES_RIGHT | ES_AUTOSCROLL | ES_MARGIN | ES_AUTOTAB | ES_READONLY;
    struct Case {
        ULONG dialog;
        std::vector<ULONG> fields;
        ULONG styles; // the ES_ styles they have, exactly
        bool tabStop;
    };
    auto range = [](ULONG first, ULONG last) {
        std::vector<ULONG> ids;
        for (ULONG id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    };
    constexpr ULONG figure = ES_READONLY | ES_CENTER | ES_MARGIN | ES_AUTOSCROLL;
    // The date field 4039 is centred like the score fields but has no ES_AUTOTAB, and the name
    // fields 801, 802 and 3002 have no alignment bit and so start at the left. The two rows for
    // 8350 cover its 8 + 10 = 18 figures.
    const Case cases[] = {
        {800, {801, 802}, ES_MARGIN | ES_AUTOSCROLL, true},
        {3000, {3002}, ES_MARGIN | ES_AUTOSCROLL, true},
        {3000, {3004, 3006, 3008}, numberField, true},
        {3000, range(3028, 3045), numberField, true},
        {4000, range(4021, 4038), numberField, true},
        {4000, {4039}, ES_CENTER | ES_AUTOSCROLL | ES_MARGIN, true},
        {502, {8359}, figure, false},
        {505, {8359}, figure, false},
        {508, {8359}, figure, false},
        {8350, {8357, 8358, 8360, 8361, 8362, 8650, 8651, 8652}, figure, false},
        {8350, range(8664, 8673), figure, false},
    };
    for (const Case &c : cases) {
        const DlgTemplate &dlg = Template(c.dialog);
        for (ULONG id : c.fields) {
            const DlgItemTemplate *item = Item(dlg, id);
            ASSERT_NE(item, nullptr) << c.dialog << "/" << id;
            EXPECT_EQ(item->windowClass, WC_ENTRYFIELD) << c.dialog << "/" << id;
            EXPECT_EQ(item->style & entryStyles, c.styles) << c.dialog << "/" << id;
            EXPECT_EQ((item->style & WS_TABSTOP) != 0, c.tabStop) << c.dialog << "/" << id;
        }
    }
}

TEST(DialogTemplates, ListBoxesHaveTheirFontsAndScrollBars)
{
    struct Case {
        ULONG dialog, list;
        // A size in points, a dot and the face name, the form in which PM gives a font.
        const char *font; // null: the dialog's own
        bool horizontalScroll, tabStop;
    };
    // The wide round lists come in the sizes 2, 3 and 5, one for each dialog of a group of three.
    // The tabStop values have to agree with the tab order test, where 6001 is absent and 6003
    // comes first.
    const Case cases[] = {
        {303, 302, nullptr, false, true},         {321, 320, nullptr, false, true},
        {402, 3062, nullptr, false, true},        {403, 3010, nullptr, false, true},
        {502, 6001, "2.System VIO", true, false}, {505, 6001, "3.System VIO", true, false},
        {508, 6001, "5.System VIO", true, false}, {503, 6003, "2.System VIO", true, true},
        {507, 6003, "3.System VIO", true, true},  {509, 6003, "5.System VIO", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog));
        const DlgItemTemplate *item = Item(Template(c.dialog), c.list);
        ASSERT_NE(item, nullptr);
        if (c.font)
            EXPECT_STREQ(item->fontNameSize, c.font);
        else
            EXPECT_EQ(item->fontNameSize, nullptr);
        EXPECT_EQ((item->style & LS_HORZSCROLL) != 0, c.horizontalScroll);
        EXPECT_EQ((item->style & WS_TABSTOP) != 0, c.tabStop);
        EXPECT_FALSE(item->style & LS_MULTIPLESEL) << "lists select one item";
    }
    // No other control carries a font of its own.
    for (const Frame &f : frames) {
        const DlgTemplate &dlg = Template(f.id);
        for (std::size_t i = 0; i < dlg.count; ++i)
            if (dlg.items[i].windowClass != WC_LISTBOX) {
                EXPECT_EQ(dlg.items[i].fontNameSize, nullptr) << f.id << "/" << dlg.items[i].id;
            }
    }
}

TEST(DialogTemplates, NoticeTextsAreCentredGroupsAndTheAboutBoxShowsTheIcon)
{
    // All four have to be present in a style, but other bits may be set beside them, unlike the
    // exact comparison made for frames.
    constexpr ULONG centred = SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP;
    const std::pair<ULONG, ULONG> texts[] = {{8000, 8001}, {8000, 8002}, {4500, 4501},
                                             {605, 606},   {608, 609},   {8300, 606}};
    for (const auto &[dialog, id] : texts) {
        const DlgItemTemplate *item = Item(Template(dialog), id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->style & centred, centred) << dialog << "/" << id;
    }
    // The statistics labels, the heading and the hole numbers of Round
    // Addition are centred too.
    for (ULONG dialog : {8350u, 4000u}) {
        const DlgTemplate &dlg = Template(dialog);
        // Control 102 is the "Date played" label of Round Addition, the one static of the two
        // dialogs that is not held to centring.
        for (std::size_t i = 0; i < dlg.count; ++i)
            if (dlg.items[i].windowClass == WC_STATIC && dlg.items[i].id != 102) {
                EXPECT_EQ(dlg.items[i].style & centred, centred) << dialog << "/" << dlg.items[i].id;
            }
    }
    for (ULONG id : {8004u, 8005u}) {
        const DlgItemTemplate *icon = Item(Template(8000), id);
        ASSERT_NE(icon, nullptr);
        // SS_ICON is one of the numbered kinds in the low bits, not a flag of its own, so the
        // masked value is compared for equality. The text "#99" then names the icon by its
        // resource number.
        EXPECT_EQ(icon->style & 0xFFu, SS_ICON);
        EXPECT_STREQ(icon->text, "#99");
    }
    // The credit lines fit their 180-unit lines at 4 units a character.
    for (ULONG id : {8001u, 8002u})
        EXPECT_LE(std::strlen(Item(Template(8000), id)->text) * 4, 180u);
}

} // namespace
