/*
 * Writes a small fixed log through the record code and checks the text read back from its printed
 * report. The two halves share no data but agree through ROUNDS and GolferName: WriteLog stores
 * the names, and CheckPrintout later searches for the same ones. Only the last name differs in
 * form, stored in code page 437 and expected in UTF-8.
 */
#include "tests/printing/printlog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/system/dos.h"
#include "records/records.h"
#include "records/roundrecord.h"

namespace printtest
{

namespace
{

// The last golfer's name in code page 437 (0x81 is u with diaeresis), and
// as it must come out of the printer.
constexpr char LAST_GOLFER_CP437[] = "J\x81rgen M\x81ller";
constexpr char LAST_GOLFER_UTF8[] = "J\xc3\xbcrgen M\xc3\xbcller";

} // namespace

std::string GolferName(int i)
{
    return i == ROUNDS ? LAST_GOLFER_UTF8 : "Golfer " + std::to_string(i);
}

bool WriteLog()
{
    // Zeroed first, so each field is filled with NULs behind its text. The 18 pars add up to 36
    // for each nine, 72 in all.
    CourseRecord course{};
    std::strcpy(course.name, "Lakeside Links");
    std::strcpy(course.rating, "72");
    std::strcpy(course.slope, "130");
    std::strcpy(course.length, "6500");
    for (int h = 0; h < 18; ++h)
        course.par[h][0] = "443544345443544345"[h];
    if (AppendRecord(COURSE_FILE, &course, sizeof course) != NO_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", COURSE_FILE);
        return false;
    }
    for (int i = 1; i <= ROUNDS; ++i) {
        RoundRecord round{};
        PutRoundGolfer(round, i == ROUNDS ? LAST_GOLFER_CP437 : GolferName(i).c_str());
        PutRoundCourse(round, "Lakeside Links");
        std::snprintf(round.date, sizeof round.date, "95/06/%02d", i);
        // Scores run from 3 to 6: round 1 starts 4, 5, 6, 3.
        for (int h = 0; h < 18; ++h)
            round.score[h][0] = static_cast<char>('3' + (h + i) % 4);
        if (AppendRound(round) != NO_ERROR) {
            std::fprintf(stderr, "cannot write %s\n", ROUNDS_FILE);
            return false;
        }
    }
    return true;
}

int CheckPrintout(const std::string &text, bool blanksCollapsed)
{
    const std::string label = blanksCollapsed ? "Name : " : "Name  :  ";
    // pdftotext ends every page with a form feed.
    std::vector<std::string> pages;
    // Text behind the last form feed is dropped, so a text without one has no pages.
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    std::printf("the printout has %zu pages:\n%s\n", pages.size(), text.c_str());
    // The loop below indexes both pages, so any other count has to end here.
    if (pages.size() != 2) {
        std::fprintf(stderr, "expected 2 pages (7 rounds, a page break, 1 round), found %zu\n", pages.size());
        return 1;
    }
    int failures = 0;
    std::size_t at = 0;
    for (int i = 1; i <= ROUNDS; ++i) {
        const std::string &page = pages[i <= 7 ? 0 : 1];
        if (i == 8)
            at = 0;
        const std::string line = label + GolferName(i);
        std::size_t found = page.find(line, at);
        if (found == std::string::npos) {
            std::fprintf(stderr, "page %d does not show \"%s\" (in order)\n", i <= 7 ? 1 : 2, line.c_str());
            ++failures;
            continue;
        }
        // The next search starts behind this match, which enforces the order. A missing name
        // leaves the position alone, so later rounds are still found.
        at = found + line.size();
    }
    if (pages[1].find(label + "Golfer") != std::string::npos) {
        std::fprintf(stderr, "the second page shows a round of the first\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace printtest
