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
#include "tests/support/reference.h"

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

// The lines the list must show: the listed rounds' lines in the rounds
// lists' order, as the plain reference states it.
std::vector<std::string> ExpectedLines(const std::vector<int> &listed)
{
    std::vector<RoundRecord> rounds;
    for (int index : listed)
        rounds.push_back(recordbytes::As<RoundRecord>(mixedLog[index]));
    return reference::PlainRoundsOrder(rounds);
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

// Dates across the turn of the century and in odd forms, each with the
// place it must be listed at, newest first. Two rounds share 26/12/18 and
// differ in their scores; the lines of the odd forms begin with their
// dates, right-aligned in five columns.
struct DatedRound {
    const char *date;
    const char *scores;
};
const DatedRound datedRounds[] = {
    {"99/12/31", full.c_str()}, {"6/1/95", full.c_str()},   {"00/01/01", full.c_str()},
    {"", full.c_str()},         {"26/12/18", "5"},          {"68/12/31", full.c_str()},
    {"26/1a/18", full.c_str()}, {"69/01/01", full.c_str()}, {"1/2", full.c_str()},
    {"26/12/18", "6"},          {"95/06/14", full.c_str()}, {"26/12/17", full.c_str()},
};
// The dates as listed: 2068, 2026 (the round whose first hole is 6 above
// the one of 5, as their lines' text), 2000, then the nineties; then the
// other forms by their lines' text: "6/1/95", "26/1a/18", "  1/2", and the
// empty date's five blanks last.
const std::vector<std::string> datesListed = {"68/12/31", "26/12/18", "26/12/18", "26/12/17",
                                              "00/01/01", "99/12/31", "95/06/14", "69/01/01",
                                              "6/1/95",   "26/1a/18", "1/2",      ""};

// The text before the first " - " of a round line: its date, right-aligned.
std::string DateOf(const std::string &line)
{
    std::string date = line.substr(0, line.find(" - "));
    const std::size_t first = date.find_first_not_of(' ');
    return first == std::string::npos ? "" : date.substr(first);
}

TEST_F(RoundDialogs, RoundsAreNewestFirstAcrossTheCenturyInEveryFilterAndWidth)
{
    std::vector<std::string> log;
    for (const DatedRound &r : datedRounds)
        log.push_back(RoundBytes("A Golfer", "Lakeside", r.date, r.scores));
    testsupport::WriteFile("ROUNDS.DAT", Join(log));
    SetChosenGolfer("A Golfer");
    SetChosenCourse("Lakeside");
    const std::pair<PFNWP, const char *> filters[] = {{RoundsListAllDialog, "all"},
                                                      {RoundsListGolferDialog, "golfer"},
                                                      {RoundsListCourseDialog, "course"},
                                                      {RoundsListGolferCourseDialog, "golfer and course"}};
    for (const auto &[procedure, what] : filters) {
        for (ULONG templateId : {DLG_ROUNDS_LIST_SMALL, DLG_ROUNDS_LIST_MEDIUM, DLG_ROUNDS_LIST_LARGE}) {
            SCOPED_TRACE(std::string(what) + ", template " + std::to_string(templateId));
            std::vector<std::string> lines;
            std::string count;
            RunDialog(templateId, procedure, [&](HWND dialog) {
                lines = Items(dialog, ID_ROUNDS_LIST);
                count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
                pmtest::Key(dialog, pmtest::KeyName::Escape);
            });
            std::vector<std::string> dates;
            for (const std::string &line : lines)
                dates.push_back(DateOf(line));
            EXPECT_EQ(dates, datesListed);
            EXPECT_EQ(count, std::to_string(datesListed.size()));
            ASSERT_EQ(lines.size(), datesListed.size());
            EXPECT_EQ(lines[1], FormatRoundLine(recordbytes::As<RoundRecord>(log[9])));
            EXPECT_EQ(lines[2], FormatRoundLine(recordbytes::As<RoundRecord>(log[4])));
        }
    }
}

// A log of one century lists as the lines' text orders it, as it always did.
TEST_F(RoundDialogs, ALogOfOneCenturyListsInTheOrderOfItsLines)
{
    std::vector<std::string> log = {RoundBytes("A Golfer", "Lakeside", "95/06/14", "5"),
                                    RoundBytes("B Golfer", "Lakeside", "99/01/02", full),
                                    RoundBytes("A Golfer", "Hillcrest", "95/06/14", "5"),
                                    RoundBytes("A Golfer", "Lakeside", "95/06/14", "5"),
                                    RoundBytes("A Golfer", "Lakeside", "95/06/14", "7"),
                                    RoundBytes("C Golfer", "Lakeside", "98/12/31", full)};
    testsupport::WriteFile("ROUNDS.DAT", Join(log));
    std::vector<std::string> lines;
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListAllDialog, [&](HWND dialog) {
        lines = Items(dialog, ID_ROUNDS_LIST);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    std::vector<std::string> byText;
    for (const std::string &round : log)
        byText.push_back(FormatRoundLine(recordbytes::As<RoundRecord>(round)));
    std::sort(byText.begin(), byText.end(), std::greater<>());
    EXPECT_EQ(lines, byText);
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
    // Newest 2068, oldest 1969.
    EXPECT_EQ(DateOf(top), "68/12/28");
    EXPECT_EQ(DateOf(bottom), "69/01/01");
}

} // namespace
