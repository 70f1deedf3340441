// Round Addition: the keys the user types become one record of ROUNDS.DAT,
// or none.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "resources/catalogue.h"
#include "rounds/roundaddition.h"
#include "state/appstate.h"
#include "tests/rounds/roundsfixture.h"

using namespace roundtest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

// The date field's 10 bytes as a string (NUL padded).
std::string DateBytes(const std::string &bytes)
{
    // Resizing cuts a longer text and pads a shorter one: "95/06/14" has 8 characters and gets two
    // NULs.
    std::string field = bytes;
    field.resize(10, '\0');
    return field;
}

// Replaces the date field's text as a user would: into the field, rub out
// what is there, and type the new text.
void ReplaceDate(HWND dialog, const std::string &text)
{
    // The empty text types nothing and serves only to reach the date field; the keys below go to
    // whatever has the focus.
    pmtest::Type(dialog, ID_ROUND_DATE, "");
    // Eight presses are enough, because the field holds at most eight characters.
    for (int key = 0; key < 8; ++key)
        pmtest::Key(dialog, pmtest::KeyName::Backspace);
    pmtest::TypeKeys(dialog, text);
}

enum class Finish { OkButton, CancelButton, EnterKey, EscapeKey };

struct AdditionCase {
    const char *what;
    std::string keys;                // typed from hole 1 on, one key per hole
    std::optional<std::string> date; // typed over the proposal; none: kept
    Finish finish;
    ULONG result;
    std::string stored; // ROUNDS.DAT afterwards ("" when nothing is stored)
};

void PrintTo(const AdditionCase &c, std::ostream *out)
{
    *out << c.what;
}

// What the dialog proposes under the fixture's clock of 14 June 1995. It has to stay above
// additionCases: both are set up at run time, in the order they are defined in this file, and the
// table copies from it.
const std::string proposal = DateBytes("95/06/14");

// Names and date come from the fixture's SetUp. A round without a digit from 1 to 9 ends with
// DID_OK yet writes no file. For "6/1/95" six characters and a NUL cover the first seven bytes of
// "95/06/14", so its final 4 stays at byte 7, followed by two NULs. Those literals are split after
// \0 because "\04" would be read as one octal escape, and the length 10 is given because a string
// built from the bare literal would end at the first NUL.
const AdditionCase additionCases[] = {
    {"all eighteen holes", "453445344544354435", std::nullopt, Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", proposal, "453445344544354435")},
    {"front nine only: the back nine's cells stay empty", "453445344", std::nullopt, Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", proposal, "453445344         ")},
    {"one hole is enough", "7", std::nullopt, Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", proposal, "7")},
    {"a non-digit is stored as typed", "5x5", std::nullopt, Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", proposal, "5x5")},
    {"every hole 0: nothing written", "000000000000000000", std::nullopt, Finish::OkButton, DID_OK, ""},
    {"no digits at all: nothing written", "x-+ab.,?#         ", std::nullopt, Finish::OkButton, DID_OK, ""},
    {"nothing typed: nothing written", "", std::nullopt, Finish::OkButton, DID_OK, ""},
    // The typed text and its terminator go over the proposal; the proposal's
    // tail stays behind the terminator.
    {"a shorter date over the proposal", "453445344544354435", "6/1/95", Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside",
                std::string("6/1/95\0"
                            "4\0\0",
                            10),
                "453445344544354435")},
    {"the date emptied", "4", "", Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside",
                std::string("\0"
                            "5/06/14\0\0",
                            10),
                "4")},
    {"a date of eight other characters", "4", "14.6.95!", Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", DateBytes("14.6.95!"), "4")},
    {"a date longer than eight is cut by the field", "4", "2024-06-14", Finish::OkButton, DID_OK,
     RoundBytes("A Golfer", "Lakeside", DateBytes("2024-06-"), "4")},
    {"Cancel", "453445344544354435", std::nullopt, Finish::CancelButton, DID_CANCEL, ""},
    {"Escape", "453445344544354435", std::nullopt, Finish::EscapeKey, DID_CANCEL, ""},
    {"Enter in a score field presses Cancel", "4534", std::nullopt, Finish::EnterKey, DID_CANCEL, ""},
    // After hole 18 the focus is in the date field.
    {"Enter in the date field presses Cancel", "453445344544354435", std::nullopt, Finish::EnterKey,
     DID_CANCEL, ""},
};

class RoundAddition : public RoundDialogs, public ::testing::WithParamInterface<AdditionCase>
{
};

TEST_P(RoundAddition, WritesWhatWasTyped)
{
    const AdditionCase &c = GetParam();
    HWND seen = NULLHANDLE;
    ULONG result = RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [&](HWND dialog) {
        seen = dialog;
        pmtest::TypeKeys(dialog, c.keys);
        // The scores are typed first, while the focus is still in hole 1 where the dialog opens;
        // ReplaceDate moves it away.
        if (c.date)
            ReplaceDate(dialog, *c.date);
        switch (c.finish) {
        case Finish::OkButton:
            pmtest::Click(dialog, DID_OK);
            break;
        case Finish::CancelButton:
            pmtest::Click(dialog, DID_CANCEL);
            break;
        // Enter goes to the field where typing left the focus: hole 5 after "4534", the date field
        // after eighteen keys.
        case Finish::EnterKey:
            pmtest::Key(dialog, pmtest::KeyName::Enter);
            break;
        case Finish::EscapeKey:
            pmtest::Key(dialog, pmtest::KeyName::Escape);
            break;
        }
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(appState.currentDialog, seen);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), c.stored);
    // An absent log reads as "" too, so only this check tells it from a log created and left
    // empty.
    EXPECT_EQ(FileExists("ROUNDS.DAT"), !c.stored.empty());
    EXPECT_TRUE(MessageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundAddition, ::testing::ValuesIn(additionCases));

// Records the focus 20 times: on opening, after each of the 18 holes and after the date. Key k
// must move it from hole k to hole k + 1, and key 18 to the date field.
TEST_F(RoundDialogs, OneKeyStrokePerHoleCarriesTheFocusToTheDate)
{
    std::vector<ULONG> focus;
    std::string dateShown;
    RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [&](HWND dialog) {
        focus.push_back(pmtest::FocusId(dialog));
        for (int hole = 1; hole <= 18; ++hole) {
            // Hole 10 gets '0' and hole 18 gets '8', so a zero must carry the focus on like the
            // other digits.
            pmtest::TypeKeys(dialog, std::string(1, static_cast<char>('0' + hole % 10)));
            focus.push_back(pmtest::FocusId(dialog));
        }
        // The date field takes eight characters and keeps the focus.
        ReplaceDate(dialog, "2024-06-14");
        focus.push_back(pmtest::FocusId(dialog));
        dateShown = pmtest::Text(dialog, ID_ROUND_DATE);
        pmtest::Click(dialog, DID_CANCEL);
    });
    std::vector<ULONG> expected;
    // Counts on the hole fields having consecutive ids in playing order.
    for (ULONG id = ID_ROUND_HOLE_FIRST; id <= ID_ROUND_HOLE_LAST; ++id)
        expected.push_back(id);
    expected.push_back(ID_ROUND_DATE);
    // The second entry is the focus after ten characters were typed into the date field, which
    // takes eight.
    expected.push_back(ID_ROUND_DATE);
    EXPECT_EQ(focus, expected);
    EXPECT_EQ(dateShown, "2024-06-");
}

struct DateCase {
    USHORT year;
    UCHAR month;
    UCHAR day;
    std::string proposed;
};

class ProposedDate : public RoundDialogs, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(ProposedDate, IsYearMonthDayOfToday)
{
    const DateCase &c = GetParam();
    SetToday(c.year, c.month, c.day);
    std::string shown;
    RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [&](HWND dialog) {
        shown = pmtest::Text(dialog, ID_ROUND_DATE);
        // One score is needed, since a round without any is not written.
        pmtest::TypeKeys(dialog, "3");
        pmtest::Click(dialog, DID_OK);
    });
    EXPECT_EQ(shown, c.proposed);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), RoundBytes("A Golfer", "Lakeside", DateBytes(c.proposed), "3"));
}

// Two digits are kept of the year, so 2000 and 2100 both give "00"; months and days below 10 get a
// leading zero.
INSTANTIATE_TEST_SUITE_P(Dates, ProposedDate,
                         ::testing::Values(DateCase{1995, 6, 14, "95/06/14"},
                                           DateCase{2005, 1, 3, "05/01/03"},
                                           DateCase{1999, 12, 31, "99/12/31"},
                                           DateCase{2000, 1, 1, "00/01/01"},
                                           DateCase{2100, 10, 9, "00/10/09"}));

TEST_F(RoundDialogs, TwoRoundsTypedAlikeAreTwoIdenticalRecords)
{
    // The second run must neither be refused nor overwrite the first round: the log ends up twice
    // 133 bytes long.
    for (int time = 0; time < 2; ++time)
        RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [](HWND dialog) {
            pmtest::TypeKeys(dialog, "444444444555555555");
            pmtest::Click(dialog, DID_OK);
        });
    std::string one = RoundBytes("A Golfer", "Lakeside", DateBytes("95/06/14"), "444444444555555555");
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), one + one);
}

TEST_F(RoundDialogs, RoundAdditionAppendsAfterTheLog)
{
    // Differs from the new round in golfer, course, date and score, so a replaced or misplaced
    // record would show in the comparison.
    std::string earlier = RoundBytes("B Golfer", "Hillcrest", DateBytes("94/01/02"), "5");
    testsupport::WriteFile("ROUNDS.DAT", earlier);
    RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [](HWND dialog) {
        pmtest::TypeKeys(dialog, "6");
        pmtest::Click(dialog, DID_OK);
    });
    EXPECT_EQ(ReadFile("ROUNDS.DAT"),
              earlier + RoundBytes("A Golfer", "Lakeside", DateBytes("95/06/14"), "6"));
}

TEST_F(RoundDialogs, NamesComeFromTheChoiceCutToTheirFields)
{
    // Both names are too long for their fields: 34 of 35 characters and 29 of 39 remain, so they
    // end in "Vanderbiltswor" and "Old Cou".
    const std::string golfer35 = "Maximilianoalberto1 Vanderbiltswort";     // 35 characters
    const std::string course39 = "The Royal and Ancient Old Course Links!"; // 39 characters
    SetChosenGolfer(golfer35.c_str());
    SetChosenCourse(course39.c_str());
    RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [](HWND dialog) {
        pmtest::TypeKeys(dialog, "5");
        pmtest::Click(dialog, DID_OK);
    });
    // Each name keeps its terminator inside its own field.
    EXPECT_EQ(ReadFile("ROUNDS.DAT"),
              RoundBytes(golfer35.substr(0, 34), course39.substr(0, 29), DateBytes("95/06/14"), "5"));
}

TEST_F(RoundDialogs, AFailedAppendIsShownAndKeepsWhatWasTyped)
{
    // A directory in the log's place: the append cannot open it.
    std::filesystem::create_directory("ROUNDS.DAT");
    bool openAfterFailure = false;
    ULONG result = RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog, [&](HWND dialog) {
        pmtest::TypeKeys(dialog, "453445344");
        pmtest::Click(dialog, DID_OK);
        // Taken between the two presses, because by the time RunDialog returns the dialog is
        // closed either way.
        openAfterFailure = pmtest::IsVisible(dialog);
        // The user clears the way and presses OK again: what was typed is
        // still there.
        std::filesystem::remove("ROUNDS.DAT");
        pmtest::Click(dialog, DID_OK);
    });
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(result, DID_OK);
    // Exactly one message: the second OK succeeds silently. ASSERT stops the test here if there is
    // none, before element 0 is read.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find("ROUNDS.DAT"), std::string::npos) << MessageTexts()[0];
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), RoundBytes("A Golfer", "Lakeside", DateBytes("95/06/14"), "453445344"));
}

} // namespace
