// The rest of the catalogue: menu 98 item by item, the string and message
// tables (and that their texts fit the buffers the program loads them
// into), the help tables word by word and against the help library, and
// the picture and the icon as the image files they must be.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmhelplib.h"
#include "resources/catalogue.h"

namespace
{

// The checks compare the built-in catalogue with expected values written out in full, so a changed
// resource needs its row changed here too. Menus, help tables and entry counts are read straight
// from ProgramResources(), while texts and images go through the Win calls, and each test using
// those calls first installs the catalogue with WinSetProgramResources. Flatten turns the menu
// tree into a list of rows that can be compared in one step, and WordsOf copies a help table out
// by id. The image tests decode header fields with U16 and U32, then have pmtest::ReadPicture read
// the same bytes as a second check.
struct MenuRow {
    USHORT id;
    std::string text;
    USHORT parent; // 0: on the action bar
    USHORT style;
    USHORT attributes;
    // The defaulted comparison covers every field, so a field added here takes part in the test at
    // once; the printing operator below has to be extended by hand.
    bool operator==(const MenuRow &) const = default;
};

// GoogleTest finds this operator through the namespace of MenuRow and uses it to print readable
// rows when the lists differ.
std::ostream &operator<<(std::ostream &out, const MenuRow &r)
{
    return out << "{" << r.id << ", \"" << r.text << "\", parent " << r.parent << ", style " << r.style
               << ", attributes " << r.attributes << "}";
}

// Walks the tree depth first and appends each item before its submenu, so 300 is followed by 301
// with parent 300. The outermost call passes parent 0 for the action bar.
void Flatten(const MenuItemTemplate *items, std::size_t count, USHORT parent, std::vector<MenuRow> &out)
{
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemTemplate &item = items[i];
        // A null text becomes an empty one, because a std::string must not be built from a null
        // pointer.
        out.push_back({item.id, item.text ? item.text : "", parent, item.afStyle, item.afAttribute});
        // The style bit and the submenu pointer have to agree in both directions. The descent
        // below goes by the pointer alone, and a mismatch is reported without ending the walk.
        EXPECT_EQ(item.submenu != nullptr, (item.afStyle & MIS_SUBMENU) != 0) << item.id;
        if (item.submenu)
            Flatten(item.submenu, item.submenuCount, item.id, out);
    }
}

TEST(ActionBar, HasEveryItemInItsOrderOnScreen)
{
    constexpr USHORT pulldown = MIS_SUBMENU | MIS_TEXT;
    const std::vector<MenuRow> expected = {
        {300, "~Golfer", 0, pulldown, 0},
        {301, "~Add", 300, MIS_TEXT, 0},
        {303, "~Choose", 300, MIS_TEXT, 0},
        {321, "~Delete", 300, MIS_TEXT, 0},
        {306, "C~lear", 300, MIS_TEXT, 0},
        {400, "~Course", 0, pulldown, 0},
        {3000, "~Add", 400, MIS_TEXT, 0},
        {402, "~Choose", 400, MIS_TEXT, 0},
        {403, "~Delete", 400, MIS_TEXT, 0},
        {3063, "C~lear", 400, MIS_TEXT, 0},
        {500, "~Rounds", 0, pulldown, 0},
        {501, "~Add", 500, MIS_TEXT, 0},
        {502, "~List", 500, MIS_TEXT, 0},
        {503, "~Delete", 500, MIS_TEXT, 0},
        {600, "~Print", 0, pulldown, 0},
        {603, "~All Data", 600, MIS_TEXT, 0},
        {604, "Choosen Golfer ~& Course", 600, MIS_TEXT, 0},
        {601, "Choosen ~Golfer", 600, MIS_TEXT, 0},
        {602, "Choosen ~Course", 600, MIS_TEXT, 0},
        {609, "Choosen ~Round", 600, MIS_TEXT, 0},
        {8200, "~Handicap", 0, MIS_TEXT, 0},
        {3013, "C~lear", 0, MIS_TEXT, 0},
        {1000, "~Quit", 0, MIS_TEXT, 0},
        {8100, "H~elp", 0, MIS_TEXT, 0},
    };
    const ResourceCatalogue &c = ProgramResources();
    ASSERT_EQ(c.menuCount, 1u);
    EXPECT_EQ(c.menus[0].id, 98u);
    std::vector<MenuRow> actual;
    Flatten(c.menus[0].items, c.menus[0].count, 0, actual);
    // Comparing whole vectors also catches an extra, missing or reordered item.
    EXPECT_EQ(actual, expected);
}

TEST(TextTables, HoldTheProgramsTextsAndTheyFitTheirBuffers)
{
    WinSetProgramResources(&ProgramResources());
    struct Case {
        ULONG id;
        const char *text;
        bool message; // else a string
        LONG buffer;  // the size of the program's buffer
    };
    const Case cases[] = {
        {104, "GOLF.HLP", false, 20},
        {105, "Tallivar", false, 20},
        {9513, "Failed to load string.", true, 50},
        {9514, "Failed to load help manager.", true, 50},
        {9515, "Failed to display help panel.", true, 50},
    };
    for (const Case &c : cases) {
        char buffer[64];
        // The fill leaves no stray zero behind the text, so the terminator that ends the
        // comparison has to come from the load call. The local array must stay at least as large
        // as the largest buffer size in the cases.
        std::memset(buffer, 'x', sizeof buffer);
        LONG n = c.message ? WinLoadMessage(0, 0, c.id, c.buffer, buffer)
                           : WinLoadString(0, 0, c.id, c.buffer, buffer);
        EXPECT_STREQ(buffer, c.text) << c.id;
        EXPECT_EQ(n, static_cast<LONG>(std::strlen(c.text))) << c.id;
        // Strictly less, to leave room for the terminating zero: a buffer of 20 takes at most 19
        // characters.
        EXPECT_LT(std::strlen(c.text), static_cast<std::size_t>(c.buffer)) << c.id;
    }
    const ResourceCatalogue &cat = ProgramResources();
    // The counts catch entries added to the catalogue but not listed in the cases above.
    EXPECT_EQ(cat.stringCount, 2u);
    EXPECT_EQ(cat.messageCount, 3u);
}

// An unknown id gives an empty vector, which then fails the comparison in the test. With duplicate
// ids the last table wins, as the loop runs on to the end.
std::vector<USHORT> WordsOf(ULONG id)
{
    const HelpTableTemplate *table = nullptr;
    const ResourceCatalogue &c = ProgramResources();
    for (std::size_t i = 0; i < c.helpTableCount; ++i)
        if (c.helpTables[i].id == id)
            table = &c.helpTables[i];
    if (!table)
        return {};
    return std::vector<USHORT>(table->words, table->words + table->count);
}

TEST(HelpTables, AreInTheWordFormAndNameOnlyPanelsTheLibraryHas)
{
    // Window 1: subtable 2000 as a resource reference (low word 2000, high
    // word 0xFFFF), extended help panel 2100; then window id 0.
    EXPECT_EQ(WordsOf(1000), (std::vector<USHORT>{1, 2000, 0xFFFF, 2100, 0}));
    // The first word is the entry size in words, then come pairs of control or window id and
    // panel, such as 6 with 2981, and a 0 closes the table.
    EXPECT_EQ(WordsOf(2000), (std::vector<USHORT>{2,    9100, 2920, 9200, 2930, 9300, 2940, 9400, 2950, 9500,
                                                  2960, 5,    2980, 6,    2981, 7,    2982, 8,    2983, 0}));

    std::ifstream in(HELP_LIBRARY_SOURCE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    HelpLibrary library;
    std::string error;
    ASSERT_TRUE(ParseHelpLibrary(text.str(), library, error)) << error;
    std::vector<USHORT> table = WordsOf(1000), sub = WordsOf(2000);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_NE(FindHelpPanel(library, table[3]), nullptr) << "extended help " << table[3];
    // Steps by the entry size of 2 from word 1, taking the panel from the second word of each
    // pair. With 20 words the last pair starts at 17; at 19 the closing 0 has no word after it and
    // the loop ends.
    for (std::size_t at = 1; at + 1 < sub.size(); at += sub[0])
        EXPECT_NE(FindHelpPanel(library, sub[at + 1]), nullptr) << "panel " << sub[at + 1];
}

// Reads the bytes lowest first, whatever the host's byte order or the pointer's alignment: 0x76,
// 0x02, 0, 0 gives 630. The top byte is widened before its shift, since 128 or more shifted by 24
// does not fit a signed int.
std::uint32_t U32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

TEST(Pictures, ThePictureIsA630By420OneBitBmpWithAWhiteAndBlackPalette)
{
    WinSetProgramResources(&ProgramResources());
    const ImageTemplate *bmp = WinFindBitmap(9050);
    ASSERT_NE(bmp, nullptr);
    const unsigned char *b = bmp->bytes;
    // 14 bytes of file header, 40 of info header and 8 of palette make 62, so the fixed offsets
    // read below stay inside the image.
    ASSERT_GE(bmp->size, 62u);
    EXPECT_EQ(std::memcmp(b, "BM", 2), 0);
    EXPECT_EQ(U32(b + 2), bmp->size);
    std::uint32_t offset = U32(b + 10);
    EXPECT_EQ(U32(b + 14), 40u);                                     // BITMAPINFOHEADER
    EXPECT_EQ(static_cast<std::int32_t>(U32(b + 18)), 630);          // width
    EXPECT_EQ(static_cast<std::int32_t>(U32(b + 22)), 420);          // height, rows bottom-up
    EXPECT_EQ(U16(b + 26), 1u);                                      // planes
    EXPECT_EQ(U16(b + 28), 1u);                                      // bits per pel
    EXPECT_EQ(U32(b + 30), 0u);                                      // uncompressed
    const unsigned char palette[8] = {255, 255, 255, 0, 0, 0, 0, 0}; // white, black (blue, green, red, 0)
    EXPECT_EQ(std::memcmp(b + 54, palette, 8), 0);
    const std::size_t rowBytes = 80; // 630 bits, rows padded to 4 bytes
    // This has to stop the test on failure, because the lambda below indexes the pixel rows
    // without a bounds check of its own.
    ASSERT_EQ(bmp->size, offset + rowBytes * 420);

    // The corner where the status text goes is clear; the rest is a drawing.
    auto set = [&](int x, int yFromBottom) {
        // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1. A set bit
        // picks palette entry 1, black.
        return (b[offset + yFromBottom * rowBytes + x / 8] >> (7 - x % 8)) & 1;
    };
    int setInCorner = 0, setInAll = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 630; ++x) {
            setInAll += set(x, y);
            if (x >= 5 && x <= 400 && y >= 5 && y <= 25)
                setInCorner += set(x, y);
        }
    EXPECT_EQ(setInCorner, 0);
    // Of 264600 pixels, more than 5292 and fewer than 132300 must be black, which rules out an
    // empty picture and one with its colours swapped.
    EXPECT_GT(setInAll, 630 * 420 / 50);
    EXPECT_LT(setInAll, 630 * 420 / 2);

    const pmtest::Picture image = pmtest::ReadPicture(b, bmp->size, "BMP");
    ASSERT_TRUE(image.read);
    EXPECT_EQ(std::make_pair(image.width, image.height), std::make_pair(630, 420));
    EXPECT_EQ(image.depth, 1);
    ASSERT_EQ(image.palette.size(), 2u);
    EXPECT_EQ(image.palette[0], 0xffffffffu); // white
    EXPECT_EQ(image.palette[1], 0xff000000u); // black
}

TEST(Pictures, TheIconIs64By64In16ColoursWithItsMasks)
{
    WinSetProgramResources(&ProgramResources());
    const ImageTemplate *ico = WinFindIcon(99);
    ASSERT_NE(ico, nullptr);
    const unsigned char *b = ico->bytes;
    // 6 bytes of icon header, 16 of directory entry and 40 of info header make 62.
    ASSERT_GE(ico->size, 62u);
    EXPECT_EQ(U16(b), 0u);      // reserved
    EXPECT_EQ(U16(b + 2), 1u);  // an icon
    EXPECT_EQ(U16(b + 4), 1u);  // one image
    EXPECT_EQ(b[6], 64);        // width
    EXPECT_EQ(b[7], 64);        // height
    EXPECT_EQ(b[8], 16);        // colours
    EXPECT_EQ(U16(b + 12), 4u); // bits per pel
    std::uint32_t imageOffset = U32(b + 18);
    // The image must follow the header and the single directory entry directly; the reads through
    // info rely on this offset and on the size checked above.
    ASSERT_EQ(imageOffset, 22u);
    const unsigned char *info = b + imageOffset;
    EXPECT_EQ(static_cast<std::int32_t>(U32(info + 4)), 64);
    EXPECT_EQ(static_cast<std::int32_t>(U32(info + 8)), 128); // XOR image and AND mask, one above the other
    EXPECT_EQ(U16(info + 14), 4u);
    // Header, 16 palette entries, 64 rows of 32 bytes (XOR), 64 of 8 (AND).
    EXPECT_EQ(ico->size, 22u + 40 + 16 * 4 + 64 * 32 + 64 * 8);
    // The directory entry gives the image's own length, without the 22 bytes before it: 2686 - 22
    // = 2664.
    EXPECT_EQ(U32(b + 14), ico->size - 22);

    const pmtest::Picture image = pmtest::ReadPicture(b, ico->size, "ICO");
    ASSERT_TRUE(image.read);
    EXPECT_EQ(std::make_pair(image.width, image.height), std::make_pair(64, 64));
    ASSERT_TRUE(image.alpha);
    int transparent = 0, opaque = 0;
    // The top byte of a pixel is its alpha. Only zero counts as transparent; partly transparent
    // pixels would count as opaque.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ((image.Pixel(x, y) >> 24) == 0 ? transparent : opaque)++;
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 64 * 64 / 4);
}

} // namespace
