// Round Selection through the real dialogs: the list of the chosen golfer's
// rounds on the chosen course, and OK deleting or printing every round of
// the selected line, as a user works it.
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "resources/catalogue.h"
#include "rounds/roundselection.h"
#include "state/appstate.h"
#include "tests/reports/printfixture.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/recordbytes.h"

using namespace reporttest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

using RoundSelection = Printing;

// Lets a loop run one script against both dialog procedures; name goes into SCOPED_TRACE, so a
// failure says which dialog was open.
struct Use {
    const char *name;
    PFNWP procedure;
};
const Use deleting{"delete", RoundDeleteSelectionDialog};
const Use printing{"print", RoundPrintSelectionDialog};

// Opens the dialog as the main window does and runs `script` in it.
ULONG OpenDialog(const Use &use, const std::function<void(HWND)> &script,
                 ULONG templateId = DLG_ROUND_SELECTION_SMALL)
{
    // appState outlives a dialog, so what the previous one left in this field is cleared before
    // each opening.
    appState.listFilled = 0;
    // The script has to be registered first: WinDlgBox is modal and comes back only when the
    // dialog is dismissed. Each script therefore ends by clicking OK or Cancel.
    pmtest::OnNextDialog(script);
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, use.procedure, NULLHANDLE, templateId, nullptr);
}

// Takes the expected line through the record layout: the round becomes file bytes, the bytes a
// RoundRecord, and the program's own formatter writes the line. The wording of the line is
// therefore not itself under test here.
std::string LineOf(const Round &round)
{
    return FormatRoundLine(recordbytes::As<RoundRecord>(RoundBytes(round)));
}

std::vector<std::string> Items(HWND dialog)
{
    std::vector<std::string> items;
    for (int i = 0; i < pmtest::ItemCount(dialog, ID_ROUND_SELECTION_LIST); ++i)
        items.push_back(pmtest::ItemText(dialog, ID_ROUND_SELECTION_LIST, i));
    return items;
}

// Gives the row of the first equal line, which is enough for identical rounds. ADD_FAILURE does
// not end the test, so after a miss the script goes on with -1.
int Find(HWND dialog, const std::string &line)
{
    std::vector<std::string> items = Items(dialog);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == line)
            return static_cast<int>(i);
    ADD_FAILURE() << "no list line \"" << line << "\"";
    return -1;
}

// Builds the exact image of ROUNDS.DAT: the records end to end in the given order, with nothing
// before, between or after them. No rounds give an empty string.
std::string Bytes(const std::vector<Round> &rounds)
{
    std::string bytes;
    for (const Round &r : rounds)
        bytes += RoundBytes(r);
    return bytes;
}

// Rounds of the log below. The kept ones carry bytes behind their
// terminators and in the reserved field, which a deletion must keep.
Round Mine(const char *date, const char *scores = "453445344543453454")
{
    return {"John Smith", "Lakeside Links", date, scores};
}
Round WithJunk(Round r)
{
    // The length is given because the bytes begin with a terminator; without it the string would
    // end at once and nothing be appended. "95/07/01" grows from 8 to 11 characters.
    r.date += std::string("\0\x7f!", 3);
    r.reserved = "\x01\x02\x03\x04";
    return r;
}
// Apart from the junk, another differs from first only in the golfer, and elsewhere has the right
// golfer on a different course. A filter on just one of the two names would let one of them
// through.
const Round first = Mine("95/06/14");
const Round another = WithJunk({"Ann Other", "Lakeside Links", "95/06/14", "453445344543453454"});
const Round later = WithJunk(Mine("95/07/01", "444444444444444444"));
const Round elsewhere = WithJunk({"John Smith", "Hill Top", "95/06/20"});
const Round earlier = WithJunk(Mine("94/12/31"));

TEST_F(RoundSelection, ListsTheChosenPairsRoundsNewestFirst)
{
    WriteRounds({first, another, later, elsewhere, earlier, first});
    for (ULONG templateId :
         {DLG_ROUND_SELECTION_SMALL, DLG_ROUND_SELECTION_MEDIUM, DLG_ROUND_SELECTION_LARGE}) {
        SCOPED_TRACE(templateId);
        std::vector<std::string> items;
        HWND shown = NULLHANDLE;
        OpenDialog(
            deleting,
            [&](HWND dialog) {
                items = Items(dialog);
                shown = dialog;
                EXPECT_EQ(appState.currentDialog, dialog);
                EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
                pmtest::Click(dialog, DID_CANCEL);
            },
            templateId);
        EXPECT_NE(shown, NULLHANDLE);
        EXPECT_EQ(items,
                  (std::vector<std::string>{LineOf(later), LineOf(first), LineOf(first), LineOf(earlier)}));
    }
}

// Dates across the turn of the century and in odd forms: the list is newest
// first by the full date (a two-digit year read as 1969 to 2068), the other
// forms after, and OK deletes the round of the row the user selected.
TEST_F(RoundSelection, ListsNewestFirstAcrossTheCenturyAndActsOnTheSelectedRow)
{
    WriteCourses({{"Lakeside Links"}});
    // The years 00 to 68 count as 2000 to 2068 and 69 to 99 as 1969 to 1999, so "68/12/31" is the
    // newest round and "69/01/01" the oldest well-formed one. The last entry is another golfer's
    // and must not be listed.
    const std::vector<Round> log = {Mine("99/12/31"), Mine("6/1/95"),   Mine("00/01/01"), Mine(""),
                                    Mine("26/12/18"), Mine("68/12/31"), Mine("26/1a/18"), Mine("69/01/01"),
                                    Mine("1/2"),      Mine("95/06/14"), another};
    // The odd forms at the end stand in descending text order, not in the order of the log: the
    // empty date comes last here, although the log has it before "26/1a/18".
    const std::vector<std::string> dates = {"68/12/31", "26/12/18", "00/01/01", "99/12/31", "95/06/14",
                                            "69/01/01", "6/1/95",   "26/1a/18", "1/2",      ""};
    std::vector<std::string> expected;
    for (const std::string &date : dates)
        expected.push_back(LineOf(Mine(date.c_str())));
    for (const Use *use : {&deleting, &printing}) {
        SCOPED_TRACE(use->name);
        WriteRounds(log);
        std::vector<std::string> items;
        OpenDialog(*use, [&](HWND dialog) {
            items = Items(dialog);
            pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, 1);
            pmtest::Click(dialog, DID_OK);
        });
        EXPECT_EQ(items, expected);
        // What is printed is the print tests' business (Linux only); the
        // deletion shows that the selected row's line is the one acted on.
        if (use == &deleting) {
            std::vector<Round> kept = log;
            // Row 1 of the list is "26/12/18", which is record 4 of the log. Code that took the
            // row for a record number would remove "6/1/95" and fail here.
            kept.erase(kept.begin() + 4);
            EXPECT_EQ(ReadFile("ROUNDS.DAT"), Bytes(kept));
        }
    }
}

TEST_F(RoundSelection, OkWithoutASelectionOnlyCloses)
{
    const std::string log = Bytes({first, later});
    WriteCourses({{"Lakeside Links"}});
    WriteRounds({first, later});
    for (const Use *use : {&deleting, &printing}) {
        SCOPED_TRACE(use->name);
        // A line selected in an earlier dialog does not count in the next.
        OpenDialog(*use, [&](HWND dialog) {
            pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, 0);
            pmtest::Click(dialog, DID_CANCEL);
        });
        ULONG result = OpenDialog(*use, [&](HWND dialog) { pmtest::Click(dialog, DID_OK); });
        EXPECT_EQ(result, DID_OK);
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), log);
        // A deletion that goes through leaves the old log in ROUNDS.BAK, so its absence shows that
        // no deletion took place.
        EXPECT_FALSE(FileExists("ROUNDS.BAK"));
        EXPECT_EQ(PrintRuns(), 0);
    }
}

TEST_F(RoundSelection, CancelAfterASelectionChangesNothing)
{
    const std::string log = Bytes({first, later});
    WriteCourses({{"Lakeside Links"}});
    WriteRounds({first, later});
    for (const Use *use : {&deleting, &printing}) {
        SCOPED_TRACE(use->name);
        ULONG result = OpenDialog(*use, [&](HWND dialog) {
            pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, 1);
            pmtest::Click(dialog, DID_CANCEL);
        });
        EXPECT_EQ(result, DID_CANCEL);
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), log);
        EXPECT_FALSE(FileExists("ROUNDS.BAK"));
        EXPECT_EQ(PrintRuns(), 0);
    }
}

TEST_F(RoundSelection, DeleteRemovesEveryRoundOfTheLineAndKeepsTheRestByteForByte)
{
    // Names longer than the fields make a line of more than 129 characters;
    // it is selected and matched whole.
    const Round longNames{"Maximilianoalberto Vanderbiltswort", "St Andrews Old Course Links C", "95/06/14"};
    struct Case {
        const char *what;
        std::vector<Round> log;
        Round selected;
        std::vector<Round> kept;
        // What the user has chosen, kept apart from the names in the records: in the last case the
        // chosen names have 35 and 32 characters and the record holds the first 34 and 29. The
        // round is found only if the stored part alone is compared.
        const char *golfer = "John Smith";
        const char *course = "Lakeside Links";
    };
    const std::vector<Case> cases = {
        {"two identical rounds",
         {first, another, later, first, elsewhere, earlier},
         first,
         {another, later, elsewhere, earlier}},
        {"the only round", {first}, first, {}},
        {"a line of more than 129 characters",
         {longNames, first},
         longNames,
         {first},
         "Maximilianoalberto Vanderbiltsworth",
         "St Andrews Old Course Links Club"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetChosenGolfer(c.golfer);
        SetChosenCourse(c.course);
        WriteRounds(c.log);
        // Clears the backup of the case before, so the comparison below can only succeed with one
        // made by this deletion.
        std::remove("ROUNDS.BAK");
        const std::string line = LineOf(c.selected);

        ULONG result = OpenDialog(deleting, [&](HWND dialog) {
            pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, Find(dialog, line));
            pmtest::Click(dialog, DID_OK);
        });

        EXPECT_EQ(result, DID_OK);
        // In the only-round case the expected content is empty, so existence is asked for on its
        // own: deleting the last round leaves an empty log, not a missing one.
        EXPECT_TRUE(FileExists("ROUNDS.DAT"));
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), Bytes(c.kept));
        EXPECT_EQ(ReadFile("ROUNDS.BAK"), Bytes(c.log));
        EXPECT_FALSE(FileExists("NEW.DAT"));
        EXPECT_TRUE(Messages().empty());
    }
    // Holds up the premise of the last case: with a shorter line format it would no longer try a
    // line beyond that length.
    EXPECT_GT(LineOf(longNames).size(), 129u);
}

TEST_F(RoundSelection, FailedDeletionIsReportedAndTheLogKept)
{
    const std::vector<Round> log = {first, later};
    WriteRounds(log);
    // Which call of the deletion writes NEW.DAT: count a deletion that works.
    unsigned long write = 0;
    OpenDialog(deleting, [&](HWND dialog) {
        pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, Find(dialog, LineOf(first)));
        // Counting begins after the selection, right before OK, and the second run arms its fault
        // at the same point. That makes the call number found here name the same call there.
        syscall_faults::StartCounting();
        pmtest::Click(dialog, DID_OK);
    });
    // Call numbers start at 1, so 0 means that none has been found yet, and the loop stops at the
    // first write.
    for (unsigned long n = 1; n <= syscall_faults::Calls() && write == 0; ++n)
        if (std::strcmp(syscall_faults::NameOfCall(n), "write") == 0)
            write = n;
    syscall_faults::Clear();
    ASSERT_NE(write, 0u);
    // The counting run really deleted the round. The log is put back and the backup removed so
    // that the second run meets the same files and makes the same calls up to the fault.
    WriteRounds(log);
    std::remove("ROUNDS.BAK");

    OpenDialog(deleting, [&](HWND dialog) {
        pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, Find(dialog, LineOf(first)));
        syscall_faults::FailAt(write, ENOSPC);
        pmtest::Click(dialog, DID_OK);
    });
    syscall_faults::Clear();

    EXPECT_EQ(ReadFile("ROUNDS.DAT"), Bytes(log));
    EXPECT_FALSE(FileExists("NEW.DAT"));
    std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("ROUNDS.DAT"), std::string::npos) << messages[0];
}

TEST_F(RoundSelection, PrintPrintsTheRoundsOfTheSelectedLine)
{
    WriteCourses({{"Lakeside Links", "72", "6500"}});
    WriteRounds({first, another, later, first});

    ULONG result = OpenDialog(printing, [&](HWND dialog) {
        pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, Find(dialog, LineOf(first)));
        pmtest::Click(dialog, DID_OK);
    });

    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(PrintRuns(), 1);
    const std::string printed = Printed();
    // Both of John Smith's identical rounds, not Ann Other's nor the later one.
    std::vector<std::string> names, dates;
    // The label is 9 characters long, hence at + 9 for the value, which runs to the carriage
    // return. Stepping at by one lets the next find go past this hit.
    for (std::size_t at = 0; (at = printed.find("Name  :  ", at)) != std::string::npos; ++at)
        names.push_back(printed.substr(at + 9, printed.find('\r', at) - at - 9));
    for (std::size_t at = 0; (at = printed.find("Date  :  ", at)) != std::string::npos; ++at)
        dates.push_back(printed.substr(at + 9, printed.find('\r', at) - at - 9));
    EXPECT_EQ(names, (std::vector<std::string>{"John Smith", "John Smith"}));
    EXPECT_EQ(dates, (std::vector<std::string>{"95/06/14", "95/06/14"}));
    EXPECT_FALSE(FileExists(PRINT_FILE));
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), Bytes({first, another, later, first}));
}

} // namespace
