// List boxes: the two sorted orders and plain positions, blocks and
// batches, bounded item text, selection queries, a large list against a
// sorted reference, and indexes past 16 bits.
#include <algorithm>
#include <random>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// The indexes are those answered at the time of each insertion. Later insertions may push an item
// further down, so they are not its places in the finished list.
struct OrderCase {
    const char *what;
    SHORT where;
    std::vector<std::string> inserted;
    std::vector<std::string> listed;
    std::vector<LONG> indexes; // what each LM_INSERTITEM answered
};

void PrintTo(const OrderCase &c, std::ostream *out)
{
    *out << c.what;
}

class ListOrder : public WindowTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(ListOrder, KeepsItemsInOrder)
{
    const OrderCase &c = GetParam();
    std::vector<std::string> listed;
    std::vector<LONG> indexes;
    WithList([&](HWND d) {
        // The same code or position is passed for every text, so each answer depends on the items
        // inserted before it.
        for (const std::string &text : c.inserted)
            indexes.push_back(Insert(d, c.where, text));
        listed = Items(d);
    });
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(indexes, c.indexes);
}

// In the first case the second "John Smith" is answered 5: its twin stands at 4 and "john smith"
// moves from 5 to 6. Names that differ in case alone are thus neighbours, with the capital first.
// In the descending case the repeated "95/06/14 -  4" is answered 2, just behind its equal at 1,
// and "6/1/95" stands below it since '6' is less than '9'.
const OrderCase orderCases[] = {
    {"names ignore letter case, equal names stand together",
     LIT_SORTASCENDING,
     {"bob ray", "John Smith", "Ann Lee", "john smith", "Jo", "ann lee", "John Smith", "Zed"},
     {"Ann Lee", "ann lee", "bob ray", "Jo", "John Smith", "John Smith", "john smith", "Zed"},
     {0, 1, 0, 3, 2, 1, 5, 7}},
    {"accented capitals fold to their small letters",
     LIT_SORTASCENDING,
     {"\x90lan", "Zoe", "\x82lan", "Eve"},
     {"Eve", "Zoe", "\x82lan", "\x90lan"},
     {0, 0, 1, 0}},
    {"round lines by bytes, newest date first",
     LIT_SORTDESCENDING,
     {"95/06/14 -  4", "00/01/01 -  3", "99/12/31 -  5", "6/1/95 -  2", "95/06/14 -  4"},
     {"99/12/31 -  5", "95/06/14 -  4", "95/06/14 -  4", "6/1/95 -  2", "00/01/01 -  3"},
     {0, 1, 0, 2, 2}},
    {"bytes above 0x7F order after ASCII",
     LIT_SORTDESCENDING,
     {"a", "\xe1", "z"},
     {"\xe1", "z", "a"},
     {0, 0, 1}},
    {"LIT_END keeps the order of insertion", LIT_END, {"c", "a", "b"}, {"c", "a", "b"}, {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Orders, ListOrder, ::testing::ValuesIn(orderCases));

// The same lists built with LM_INSERTMULTITEMS: the first half one by one,
// the rest in one batch, which must land where single inserts would.
class ListOrderInBatches : public ListOrder
{
};

TEST_P(ListOrderInBatches, KeepsItemsInOrder)
{
    const OrderCase &c = GetParam();
    // An odd count gives the batch the larger part: five texts are split into two single
    // insertions and a batch of three.
    std::size_t half = c.inserted.size() / 2;
    std::vector<std::string> listed;
    LONG answered = -1;
    WithList([&](HWND d) {
        for (std::size_t i = 0; i < half; ++i)
            Insert(d, c.where, c.inserted[i]);
        // The batch is an array of pointers into the strings of the parameter, which outlive the
        // call, so no text has to be copied here.
        std::vector<PCSZ> rest;
        for (std::size_t i = half; i < c.inserted.size(); ++i)
            rest.push_back(c.inserted[i].c_str());
        LBOXINFO info{c.where, static_cast<ULONG>(rest.size()), 0, 0};
        answered = static_cast<LONG>(LONGFROMMR(
            WinSendDlgItemMsg(d, ID_LIST, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(rest.data()))));
        listed = Items(d);
    });
    EXPECT_EQ(listed, c.listed);
    // The answer to LM_INSERTMULTITEMS is the number of texts inserted, not an index as with
    // LM_INSERTITEM.
    EXPECT_EQ(answered, static_cast<LONG>(c.inserted.size() - half));
}

INSTANTIATE_TEST_SUITE_P(Orders, ListOrderInBatches, ::testing::ValuesIn(orderCases));

// A block of texts handed over whole (LM_INSERTITEMBLOCK, as the round
// lists are filled) lands where single insertions would put its texts, one
// after the other, whether the list is empty or not. The texts tie in their
// first eight bytes, end before eight, and carry bytes above 0x7F and both
// letter cases: the cases a sort by eight-byte keys could get wrong.
struct BlockCase {
    const char *what;
    // Either a position from 0 up or one of the negative LIT_ codes; the test tells them apart by
    // the sign.
    SHORT where;
    int before; // items inserted one by one first
};

void PrintTo(const BlockCase &c, std::ostream *out)
{
    *out << c.what;
}

class ListBlock : public WindowTest, public ::testing::WithParamInterface<BlockCase>
{
};

// Builds the same list twice, once by single insertions as the reference and once with a block,
// and compares all items. No expected order is written down, so the test relies on the single
// insertions that ListOrder checks.
TEST_P(ListBlock, LandsWhereSingleInsertionsWould)
{
    const BlockCase &c = GetParam();
    // A fixed seed makes the texts the same in every run, so a failure can be repeated.
    std::mt19937 random(1995);
    const char *const starts[] = {"95/06/14 - ",
                                  "95/06/14",
                                  "95/06/1",
                                  "Ann Lee",
                                  "ann lee",
                                  "\x90lan",
                                  "\x82lan",
                                  "ab",
                                  "AB",
                                  "",
                                  "\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1"};
    const char ends[] = "aAzZ 09\x81\x9a";
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string text = starts[random() % std::size(starts)];
        // Adds zero to six characters, so some texts remain bare starts and duplicates are
        // plentiful. The 1 taken from sizeof keeps the terminating null of ends out of the choice.
        for (int k = static_cast<int>(random() % 7); k > 0; --k)
            text += ends[random() % (sizeof ends - 1)];
        texts.push_back(text);
    }
    // Taken after the vector has stopped growing, since push_back could invalidate the iterator.
    // Texts before head are inserted singly in both lists; those from head on form the block.
    const auto head = texts.begin() + c.before;

    std::vector<std::string> singly, inBlock;
    LONG answered = -1;
    // A value that cannot be mistaken for the expected 0 if the block is never counted.
    ULONG left = 99;
    WithList([&](HWND d) {
        SHORT at = c.where;
        for (auto t = texts.begin(); t != texts.end(); ++t) {
            Insert(d, at, *t);
            // With position 7, the first 500 texts all go in at 7, as they do in the other list.
            // The block's texts then take 7, 8, 9 and so on; without the step they would come out
            // in reverse. Sort codes and LIT_END are negative and stay as they are.
            if (at >= 0 && t >= head)
                ++at; // the block's texts stay in their order
        }
        singly = Items(d);
    });
    WithList([&](HWND d) {
        for (auto t = texts.begin(); t != head; ++t)
            Insert(d, c.where, *t);
        LBOXBLOCK block;
        // Each text is passed with its length, and empty texts are appended too, so they count in
        // the answer.
        for (auto t = head; t != texts.end(); ++t)
            block.Append(t->data(), t->size());
        answered = static_cast<LONG>(LONGFROMMR(WinSendDlgItemMsg(
            d, ID_LIST, LM_INSERTITEMBLOCK, MPFROMSHORT(static_cast<USHORT>(c.where)), MPFROMP(&block))));
        left = block.Count();
        inBlock = Items(d);
    });
    EXPECT_EQ(answered, static_cast<LONG>(texts.end() - head));
    EXPECT_EQ(left, 0u); // taken over
    EXPECT_EQ(inBlock, singly);
}

// With 0 the block holds all 3000 texts, with 500 the remaining 2500. The number of items before
// the block must not exceed the number of texts generated.
const BlockCase blockCases[] = {
    {"descending, into an empty list", LIT_SORTDESCENDING, 0},
    {"descending, among items already there", LIT_SORTDESCENDING, 500},
    {"ascending, into an empty list", LIT_SORTASCENDING, 0},
    {"ascending, among items already there", LIT_SORTASCENDING, 500},
    {"at the end", LIT_END, 500},
    {"at a position", 7, 500},
};

INSTANTIATE_TEST_SUITE_P(Blocks, ListBlock, ::testing::ValuesIn(blockCases));

TEST_F(WindowTest, ListInsertsAtAGivenPosition)
{
    std::vector<std::string> listed;
    WithList([&](HWND d) {
        Insert(d, LIT_END, "a");
        Insert(d, LIT_END, "c");
        EXPECT_EQ(Insert(d, 1, "b"), 1);
        EXPECT_EQ(Insert(d, 99, "z"), 3); // past the end: appended
        listed = Items(d);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "c", "z"}));

    // A batch at a position goes there, in its own order.
    WithList([&](HWND d) {
        Insert(d, LIT_END, "a");
        Insert(d, LIT_END, "d");
        PCSZ batch[] = {"b", "c"};
        // Position 1 and two texts: "b" goes to 1 and "c" to 2, and the "d" that stood at 1 moves
        // to 3.
        LBOXINFO info{1, 2, 0, 0};
        WinSendDlgItemMsg(d, ID_LIST, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(batch));
        listed = Items(d);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A buffer size, terminating null included, and the part of the item's text that fits. The size
// must not exceed the 40 bytes of the array used in the test.
struct ItemTextCase {
    USHORT buffer;
    std::string copied;
};

class ListItemTextBounds : public WindowTest, public ::testing::WithParamInterface<ItemTextCase>
{
};

TEST_P(ListItemTextBounds, CopiesAtMostOneLessThanTheBuffer)
{
    const ItemTextCase &c = GetParam();
    std::string got;
    LONG count = -1, length = -1;
    WithList([&](HWND d) {
        Insert(d, LIT_END, "first");
        Insert(d, LIT_END, "95/06/14 -  4  5");
        char buffer[40];
        // The filler shows up a missing terminator: one byte more than the expected text is
        // compared, and it must be a null, not '#'.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        count = static_cast<LONG>(LONGFROMMR(
            WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(1, c.buffer), MPFROMP(buffer))));
        // The length is that of the whole item, 16 without the null, however small the buffer was.
        // A buffer of 16 therefore loses the last character and 17 is the smallest that holds it
        // all.
        length = static_cast<LONG>(
            LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1), nullptr)));
        got.assign(buffer, c.copied.size() + 1);
    });
    EXPECT_EQ(count, static_cast<LONG>(c.copied.size()));
    EXPECT_EQ(got, c.copied + std::string(1, '\0'));
    EXPECT_EQ(length, 16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ListItemTextBounds,
                         ::testing::Values(ItemTextCase{1, ""}, ItemTextCase{9, "95/06/14"},
                                           ItemTextCase{16, "95/06/14 -  4  "},
                                           ItemTextCase{17, "95/06/14 -  4  5"},
                                           ItemTextCase{40, "95/06/14 -  4  5"}));

TEST_F(WindowTest, ListSelectionQueries)
{
    WithList([&](HWND d) {
        for (const char *t : {"a", "b", "c"})
            Insert(d, LIT_END, t);
        // The cast to SHORT turns the 16-bit answer back into a signed number, so that LIT_NONE
        // compares as the negative value it is.
        auto selection = [&] {
            return static_cast<SHORT>(SHORT1FROMMR(
                WinSendDlgItemMsg(d, ID_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
        };
        EXPECT_EQ(selection(), LIT_NONE);
        WinSendDlgItemMsg(d, ID_LIST, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
        EXPECT_EQ(selection(), 2);
        // Selecting item 0 also deselects item 2, as the list holds one selection at a time.
        pmtest::SelectItem(d, ID_LIST, 0);
        EXPECT_EQ(selection(), 0);
        WinSendDlgItemMsg(d, ID_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(FALSE));
        EXPECT_EQ(selection(), LIT_NONE);
        WinSendDlgItemMsg(d, ID_LIST, LM_DELETEALL, nullptr, nullptr);
        EXPECT_EQ(pmtest::ItemCount(d, ID_LIST), 0);
        EXPECT_EQ(selection(), LIT_NONE);
    });
}

TEST_F(WindowTest, LargeListMatchesASortedReference)
{
    // Enough items for the store to split its chunks many times over.
    std::mt19937 random(437);
    std::vector<std::string> reference;
    std::vector<std::string> listed;
    WithList([&](HWND d) {
        for (int i = 0; i < 20000; ++i) {
            std::string line = std::to_string(random() % 100) + "/" + std::to_string(random() % 13) + " - " +
                               std::to_string(i % 7);
            reference.push_back(line);
            Insert(d, LIT_SORTDESCENDING, line);
        }
        // std::string compares its characters as unsigned bytes, the order LIT_SORTDESCENDING
        // promises. Equal lines cannot be told apart, so it does not matter that std::sort is not
        // stable.
        std::sort(reference.begin(), reference.end(), std::greater<>());
        for (int k = 0; k < 2000; ++k) {
            // The index is drawn from the current size, which is at most 20000 and so fits 16
            // bits. The same place is erased in both lists, which keeps them in step for the next
            // deletion.
            auto at = static_cast<USHORT>(random() % reference.size());
            reference.erase(reference.begin() + at);
            WinSendDlgItemMsg(d, ID_LIST, LM_DELETEITEM, MPFROMSHORT(at), nullptr);
        }
        listed = Items(d);
    });
    EXPECT_EQ(listed, reference);
}

} // namespace

namespace
{

// The indexes are chosen so that cutting them to 16 bits gives a different answer: 69999 would
// become 4463, whose text has four characters instead of five, and 69000 would become 3464. That
// is why they travel in MPFROMLONG and the selection is read with LONGFROMMR.
TEST_F(WindowTest, ListLongerThanSixteenBitsTakesFullIndexes)
{
    WithList([&](HWND d) {
        for (int i = 0; i < 70000; ++i)
            Insert(d, LIT_END, std::to_string(i));
        EXPECT_EQ(pmtest::ItemCount(d, ID_LIST), 70000);
        EXPECT_EQ(
            LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(69999), nullptr)),
            5u);
        EXPECT_EQ(pmtest::ItemText(d, ID_LIST, 69999), "69999");
        WinSendDlgItemMsg(d, ID_LIST, LM_SELECTITEM, MPFROMLONG(69000), MPFROMLONG(TRUE));
        EXPECT_EQ(
            LONGFROMMR(WinSendDlgItemMsg(d, ID_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)),
            69000u);
        // LIT_NONE in 16 bits is 65535, which is also an existing index in this list. It must be
        // taken as the code: clearing item 65535 would leave 69000 selected.
        WinSendDlgItemMsg(d, ID_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_NONE)),
                          MPFROMLONG(FALSE));
        EXPECT_EQ(pmtest::SelectedItem(d, ID_LIST), -1);
        // The negative codes keep their meaning in 16-bit form.
        EXPECT_EQ(Insert(d, LIT_END, "last"), 70000);
    });
}

} // namespace
