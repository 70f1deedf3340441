// Code page 437 <-> Unicode: one table of the 256 glyphs, and a sorted
// reverse index built once on first use.
#include "platform/system/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{

// The glyph of every byte. 0x00 is the NUL; 0x01-0x1F and 0x7F are the
// pictures the code page shows for its control bytes.
constexpr char32_t glyphs[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Look-alikes people type for a few of the glyphs: Greek beta and mu, the
// ohm sign.
constexpr std::pair<char32_t, unsigned char> aliases[] = {
    {0x03B2, 0xE1},
    {0x03BC, 0xE6},
    {0x2126, 0xEA},
};

using ReverseIndex = std::array<std::pair<char32_t, unsigned char>, 255 + std::size(aliases)>;

// Builds the glyph-to-byte table on the first call and hands out the same array afterwards; a
// function-local static is initialised once even when threads race. The array's size is 255 plus
// the alias count, exactly what the two loops fill, so a new alias needs no other change.
const ReverseIndex &Reverse()
{
    static const ReverseIndex index = [] {
        ReverseIndex r{};
        std::size_t n = 0;
        // Starts at 1: NUL has no entry, and UnicodeToCp437 turns 0 away before it searches.
        for (int b = 1; b < 256; ++b)
            r[n++] = {glyphs[b], static_cast<unsigned char>(b)};
        for (const auto &alias : aliases)
            r[n++] = alias;
        // Pairs sort by character first, then byte, the order the binary search in UnicodeToCp437
        // depends on.
        std::sort(r.begin(), r.end());
        return r;
    }();
    return index;
}

// Appends one character as one to four bytes: the lead byte carries the length and top bits, each
// later byte six more bits under 0x80. The house, 0x2302, takes three: 0xE2, 0x8C, 0x82.
void AppendUtf8(std::string &out, char32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Decodes one UTF-8 character at `i`; returns false on a malformed sequence
// (and skips one byte).
bool DecodeUtf8(std::string_view s, std::size_t &i, char32_t &ch)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character, such as a stray 0x80.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The negative case must be tested first, since adding -1 to the unsigned index would give a
    // wrong position. The second test catches a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return false;
    }
    // Strips the length marker: the mask is 0x1F, 0x0F or 0x07 for one, two or three continuation
    // bytes.
    ch = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so a valid character that begins inside the broken
        // sequence is still decoded. `ch` may hold a partial value by now and is not to be used.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        ch = (ch << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return true;
}

} // namespace

char32_t Cp437ToUnicode(unsigned char byte)
{
    return glyphs[byte];
}

// Two characters can share a byte: 0x01 and the smiling face 0x263A both give 1. The result is
// otherwise 1 to 255, never 0.
int UnicodeToCp437(char32_t ch)
{
    if (ch == 0)
        return -1;
    // Control characters stand for their own byte.
    if (ch < 0x20 || ch == 0x7F)
        return static_cast<int>(ch);
    const ReverseIndex &r = Reverse();
    // Byte 0 sorts before every stored byte, so the search lands on the first entry for `ch`, or
    // on the next larger character when there is none. Greek beta, 0x03B2, finds its alias and
    // gives 0xE1.
    auto it = std::lower_bound(r.begin(), r.end(), std::make_pair(ch, static_cast<unsigned char>(0)));
    if (it == r.end() || it->first != ch)
        return -1;
    return it->second;
}

void AppendPrinterText(std::string_view cp437, std::string &out)
{
    for (char c : cp437) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
        // and index before the table.
        unsigned char b = static_cast<unsigned char>(c);
        // 0x7F is left out of the plain range so that it reaches the table and prints as the
        // house.
        if (b >= 0x20 && b < 0x7F)
            out += c; // plain ASCII, nearly every byte of a report
        else if (b == '\r' || b == '\n' || b == '\f')
            out += c;
        else if (b != 0)
            AppendUtf8(out, glyphs[b]);
    }
}

// Unlike AppendPrinterText, line ends become pictures too: CR comes out as the note 0x266A.
// Utf8ToCp437 turns the result back into the same bytes, less any NULs.
std::string Cp437ToUtf8(std::string_view cp437)
{
    std::string out;
    // Only a starting size: a glyph can take up to three bytes, and the string grows as needed.
    out.reserve(cp437.size());
    for (char c : cp437) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b != 0)
            AppendUtf8(out, glyphs[b]);
    }
    return out;
}

bool Utf8ToCp437(std::string_view utf8, std::string &out)
{
    // `utf8` must not view `out` itself, whose content is dropped here before the input is read.
    out.clear();
    bool whole = true;
    // The loop has no step of its own because DecodeUtf8 moves `i` on by at least one byte, on
    // failure as well.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t ch = 0;
        if (!DecodeUtf8(utf8, i, ch)) {
            whole = false;
            continue;
        }
        int b = UnicodeToCp437(ch);
        if (b < 0)
            whole = false;
        else
            out += static_cast<char>(b);
    }
    return whole;
}
