// The program's side of the printing test, run by cups_print_test.sh.
//
//   print_report_driver print        writes a log of eight rounds in the
//                                    working directory and prints the All
//                                    Data report the way the Print menu does
//   print_report_driver alphabet     writes the characters the check reads
//   print_report_driver check A R    checks R, the text of the printed
//                                    report's PDF, against A, the text of the
//                                    alphabet printed through the same queue
//
// Why the alphabet: the spooler's text-to-PDF filter embeds its font with
// glyph numbers for character codes and no table back to the characters,
// so a PDF-to-text converter gives the glyph numbers back. Printing the
// alphabet through the same queue shows which code each character became;
// the report's text is read back through that map.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/system/dos.h"
#include "platform/testdriver/testdriver.h"
#include "reports/spool.h"
#include "tests/printing/printlog.h"

namespace
{

// Every character of the lines the check reads, in UTF-8.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789:/ \xc3\xbc";

int Print()
{
    if (!printtest::WriteLog())
        return 1;

    // A message box says the print command failed; on this display it is
    // logged and answered at once.
    pmtest::Reset();
    WriteReport(ReportKind::AllData);
    for (const pmtest::MessageBoxRecord &box : pmtest::MessageBoxes())
        std::fprintf(stderr, "the program said: %s\n", box.text.c_str());
    if (!pmtest::MessageBoxes().empty())
        return 1;

    if (DosQueryPathInfo(PRINT_FILE, FIL_STANDARD, nullptr, 0) == NO_ERROR) {
        std::fprintf(stderr, "%s was left behind after printing\n", PRINT_FILE);
        return 1;
    }
    return 0;
}

std::string ReadAll(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u32string FromUtf8(const std::string &text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::string ToUtf8(const std::u32string &text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strips line and page ends (and blanks) from both ends.
std::u32string Trimmed(std::u32string text)
{
    auto blank = [](char32_t c) { return c == U'\n' || c == U'\f' || c == U' ' || c == U'\r'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    while (!text.empty() && blank(text.front()))
        text.erase(text.begin());
    return text;
}

int Check(const char *alphabetFile, const char *reportFile)
{
    const std::u32string expected = FromUtf8(ALPHABET);
    const std::u32string printed = Trimmed(FromUtf8(ReadAll(alphabetFile)));
    if (printed.size() != expected.size()) {
        std::fprintf(stderr, "the printed alphabet reads back as %zu characters, not %zu: \"%s\"\n",
                     printed.size(), expected.size(), ToUtf8(printed).c_str());
        return 1;
    }
    std::map<char32_t, char32_t> map;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto [at, fresh] = map.emplace(printed[i], expected[i]);
        if (!fresh && at->second != expected[i]) {
            std::fprintf(stderr, "two characters of the alphabet print alike\n");
            return 1;
        }
    }
    if (map.count(U'\n') || map.count(U'\f')) {
        std::fprintf(stderr, "a character of the alphabet reads back as a line or page end\n");
        return 1;
    }

    std::u32string report = FromUtf8(ReadAll(reportFile));
    for (char32_t &c : report)
        if (auto it = map.find(c); it != map.end())
            c = it->second;
    const std::string text = ToUtf8(report);
    return printtest::CheckPrintout(text, false);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "alphabet") {
        std::printf("%s\n", ALPHABET);
        return 0;
    }
    if (mode == "check" && argc == 4)
        return Check(argv[2], argv[3]);
    if (mode == "print") {
        pmtest::Session session(argc, argv); // the wait pointer needs the window system
        return Print();
    }
    std::fprintf(stderr, "usage: %s print | alphabet | check ALPHABET.txt REPORT.txt\n", argv[0]);
    return 2;
}
