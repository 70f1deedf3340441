// Rounds List: which rounds each of the four filters shows, in what order,
// with what count, and that the list is filled once per opening.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "rounds/roundslist.h"
#include "state/appstate.h"
#include "tests/rounds/roundsfixture.h"

using namespace roundtest;

namespace
{

const std::string full = "453445344544354435";
const std::string frontNine = "453445344         ";
const std::string emptyHoles(18, ' ');

// A log of mixed golfers and courses. Names that differ only in letter case
// are other names; rounds with no score at all have the total 0.
const std::vector<std::string> mixedLog = {
    RoundBytes("A Golfer", "Lakeside", "95/06/14", full),        // 0
    RoundBytes("A Golfer", "Hillcrest", "99/12/31", full),       // 1
    RoundBytes("B Golfer", "Lakeside", "00/01/01", full),        // 2
    RoundBytes("a golfer", "Lakeside", "96/01/01", full),        // 3
    RoundBytes("A Golfer", "lakeside", "97/03/03", full),        // 4
    RoundBytes("A Golfer", "Lakeside", "6/1/95", frontNine),     // 5
    RoundBytes("A Golfer", "Lakeside", "98/08/08", emptyHoles),  // 6
    RoundBytes("B Golfer", "Hillcrest", "98/08/08", emptyHoles), // 7
    RoundBytes("A Golfer", "Lakeside", "95/06/14", full),        // 8, the same as 0
    RoundBytes("A Golfer ", "Lakeside", "95/07/01", full),       // 9, a trailing blank
};

struct FilterCase {
    const char *what;
    const char *golfer; // chosen, or nullptr: none
    const char *course;
    PFNWP procedure;
    ULONG templateId;
    std::vector<int> listed; // indices into mixedLog
};

void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.what;
}

const FilterCase filterCases[] = {
    {"all rounds", nullptr, nullptr, RoundsListAllDialog, DLG_ROUNDS_LIST_SMALL, {0, 1, 2, 3, 4, 5, 8, 9}},
    {"golfer only", "A Golfer", nullptr, RoundsListGolferDialog, DLG_ROUNDS_LIST_MEDIUM, {0, 1, 4, 5, 8}},
    {"course only", nullptr, "Lakeside", RoundsListCourseDialog, DLG_ROUNDS_LIST_LARGE, {0, 2, 3, 5, 8, 9}},
    // The one filter without the total test lists round 6 too.
    {"golfer and course",
     "A Golfer",
     "Lakeside",
     RoundsListGolferCourseDialog,
     DLG_ROUNDS_LIST_SMALL,
     {0, 5, 6, 8}},
    {"golfer and course, another pair",
     "B Golfer",
     "Hillcrest",
     RoundsListGolferCourseDialog,
     DLG_ROUNDS_LIST_LARGE,
     {7}},
    {"a golfer with no rounds", "C Golfer", nullptr, RoundsListGolferDialog, DLG_ROUNDS_LIST_MEDIUM, {}},
};

// The lines the list must show: the listed rounds' lines, greatest first.
std::vector<std::string> ExpectedLines(const std::vector<int> &listed)
{
    std::vector<std::string> lines;
    for (int index : listed)
        lines.push_back(FormatRoundLine(recordbytes::As<RoundRecord>(mixedLog[index])));
    std::sort(lines.begin(), lines.end(), std::greater<>());
    return lines;
}

class RoundsListFilter : public RoundDialogs, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(RoundsListFilter, ListsThePassingRoundsNewestFirstWithTheirCount)
{
    const FilterCase &c = GetParam();
    testsupport::WriteFile("ROUNDS.DAT", Join(mixedLog));
    SetChosenGolfer(c.golfer ? c.golfer : GOLFER_NOT_CHOSEN);
    SetChosenCourse(c.course ? c.course : COURSE_NOT_CHOSEN);
    std::vector<std::string> items;
    std::string count;
    HWND seen = NULLHANDLE;
    ULONG filled = 0;
    ULONG result = RunDialog(c.templateId, c.procedure, [&](HWND dialog) {
        seen = dialog;
        filled = appState.listFilled;
        items = Items(dialog, ID_ROUNDS_LIST);
        count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(items, ExpectedLines(c.listed));
    EXPECT_EQ(count, std::to_string(items.size()));
    EXPECT_EQ(filled, 1u);
    EXPECT_EQ(appState.currentDialog, seen);
    // The fill ends under the arrow pointer again.
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
}

INSTANTIATE_TEST_SUITE_P(Filters, RoundsListFilter, ::testing::ValuesIn(filterCases));

// The text before the first " - " of a round line: its date, right-aligned.
std::string DateOf(const std::string &line)
{
    std::string date = line.substr(0, line.find(" - "));
    return date.substr(date.find_first_not_of(' '));
}

TEST_F(RoundDialogs, RoundsSortByTheTextOfTheirDates)
{
    testsupport::WriteFile("ROUNDS.DAT", Join({RoundBytes("A Golfer", "Lakeside", "00/01/01", full),
                                               RoundBytes("A Golfer", "Lakeside", "6/1/95", full),
                                               RoundBytes("A Golfer", "Lakeside", "99/12/31", full),
                                               RoundBytes("A Golfer", "Lakeside", "95/06/14", "5"),
                                               RoundBytes("A Golfer", "Lakeside", "95/06/14", "6"),
                                               RoundBytes("A Golfer", "Lakeside", "1/2", full)}));
    std::vector<std::string> dates;
    std::vector<std::string> lines;
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListGolferCourseDialog, [&](HWND dialog) {
        lines = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    for (const std::string &line : lines)
        dates.push_back(DateOf(line));
    // 99 before 00: two-digit years sort as text. "6/1/95" falls between
    // the nineties and 2000 by its first character; "1/2" is right-aligned
    // and so sorts by its leading blanks, last.
    EXPECT_EQ(dates,
              (std::vector<std::string>{"99/12/31", "95/06/14", "95/06/14", "6/1/95", "00/01/01", "1/2"}));
    // Rounds of one date follow the text of their scores: 6 before 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_LT(lines[2], lines[1]);
}

TEST_F(RoundDialogs, AnEmptyOrMissingLogListsNothing)
{
    const PFNWP procedures[] = {RoundsListAllDialog, RoundsListGolferDialog, RoundsListCourseDialog,
                                RoundsListGolferCourseDialog};
    for (bool present : {false, true}) {
        if (present)
            testsupport::WriteFile("ROUNDS.DAT", "");
        for (PFNWP procedure : procedures) {
            int items = -1;
            std::string count;
            RunDialog(DLG_ROUNDS_LIST_MEDIUM, procedure, [&](HWND dialog) {
                items = pmtest::ItemCount(dialog, ID_ROUNDS_LIST);
                count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
                pmtest::Click(dialog, DID_CANCEL);
            });
            EXPECT_EQ(items, 0) << "file present: " << present;
            EXPECT_EQ(count, "0") << "file present: " << present;
        }
    }
}

TEST_F(RoundDialogs, APartialLastRecordIsListedOnlyWithItsHolesRead)
{
    // The last record is cut after the date: its holes read as empty.
    std::string cut = RoundBytes("A Golfer", "Lakeside", "95/06/20", full).substr(0, 75);
    testsupport::WriteFile("ROUNDS.DAT", Join({mixedLog[0], cut}));
    std::vector<std::string> all, pair;
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListAllDialog, [&](HWND dialog) {
        all = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Click(dialog, DID_CANCEL);
    });
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListGolferCourseDialog, [&](HWND dialog) {
        pair = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(all.size(), 1u);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(DateOf(pair[0]), "95/06/20");
}

TEST_F(RoundDialogs, ActivatingAgainNeitherRefillsNorDuplicates)
{
    testsupport::WriteFile("ROUNDS.DAT", Join(mixedLog));
    std::vector<std::string> first, again;
    std::string countFirst, countAgain;
    RunDialog(DLG_ROUNDS_LIST_LARGE, RoundsListAllDialog, [&](HWND dialog) {
        first = Items(dialog, ID_ROUNDS_LIST);
        countFirst = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        // A round added meanwhile would show if the list were read again.
        testsupport::WriteFile("ROUNDS.DAT", Join(mixedLog) + mixedLog[1]);
        // Another window comes and goes, then the dialog is activated
        // again the plain way.
        WinMessageBox(HWND_DESKTOP, dialog, "Another window", "Tallivar", 0, MB_OK);
        WinSendMsg(dialog, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(dialog));
        WinSendMsg(dialog, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(dialog));
        again = Items(dialog, ID_ROUNDS_LIST);
        countAgain = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(countAgain, countFirst);
}

TEST_F(RoundDialogs, ACountBeyondSixteenBitsIsShownWhole)
{
    // 40,000 rounds: more than a signed 16-bit count holds.
    constexpr int rounds = 40000;
    std::string log;
    log.reserve(static_cast<size_t>(rounds) * 133);
    char date[16];
    for (int i = 0; i < rounds; ++i) {
        std::snprintf(date, sizeof date, "%02d/%02d/%02d", i % 100, 1 + i / 100 % 12, 1 + i / 1200 % 28);
        log += RoundBytes("A Golfer", "Lakeside", date, full);
    }
    testsupport::WriteFile("ROUNDS.DAT", log);
    int items = 0;
    std::string count, top, bottom;
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListAllDialog, [&](HWND dialog) {
        items = pmtest::ItemCount(dialog, ID_ROUNDS_LIST);
        count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        top = pmtest::ItemText(dialog, ID_ROUNDS_LIST, 0);
        bottom = pmtest::ItemText(dialog, ID_ROUNDS_LIST, items - 1);
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(items, rounds);
    EXPECT_EQ(count, "40000");
    EXPECT_EQ(DateOf(top), "99/12/28");
    EXPECT_EQ(DateOf(bottom), "00/01/01");
}

} // namespace
