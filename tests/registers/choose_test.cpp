// Golfer Choose and Course Choose: the list shows the register's names in
// order, filled once; Enter or a double-click makes a name the chosen one.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/registers/fixture.h"
#include "tests/registers/registers.h"

using namespace registertest;
using testsupport::WriteFile;

namespace
{

// One body serves both dialogs: the parameter points to a Register descriptor, which supplies the
// file name, list id, dialog id, procedure and accessors of the chosen name.
class Choose : public RegisterDialogs, public ::testing::WithParamInterface<const Register *>
{
  protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // in a member initialiser.
    const Register &reg = *GetParam();
    // Records are joined without separators, in the order given. Call it before RunDialog, since
    // the list is filled from the file once, on opening.
    void WriteNames(const std::vector<std::string> &names)
    {
        std::string bytes;
        for (const std::string &name : names)
            bytes += reg.record(name);
        WriteFile(reg.fileName, bytes);
    }
    // Reads the names back from the list box, so the result is in display order, not file order.
    std::vector<std::string> Items(HWND dialog)
    {
        std::vector<std::string> items;
        for (int i = 0; i < pmtest::ItemCount(dialog, reg.chooseList); ++i)
            items.push_back(pmtest::ItemText(dialog, reg.chooseList, i));
        return items;
    }
};

TEST_P(Choose, ListsTheNamesOnceAndDoubleClickChooses)
{
    // Unsorted on purpose, with a duplicate and a lower-case initial. In plain byte order "arnold
    // palmer" would come last ('a' is above 'T'); the expected list has it first, so sorting
    // ignores case, and both Tom Watsons stay.
    WriteNames({"Tom Watson", "arnold palmer", "Ben Hogan", "Tom Watson"});
    std::vector<std::string> items, itemsAfterActivation;
    HWND seen = NULLHANDLE;
    LONG pointerAfterFill = 0;
    ULONG result = RunDialog(reg.chooseDialog, reg.chooseProcedure, [&](HWND dialog) {
        // Kept only to compare with appState.currentDialog after the dialog has ended; the handle
        // is not used as a window by then.
        seen = dialog;
        items = Items(dialog);
        pointerAfterFill = pmtest::Pointer();
        // Coming back to the dialog does not read the file again.
        WinSendMsg(dialog, WM_ACTIVATE, MPFROMLONG(FALSE), nullptr);
        WinSendMsg(dialog, WM_ACTIVATE, MPFROMLONG(TRUE), nullptr);
        itemsAfterActivation = Items(dialog);
        // Looked up by text because the index depends on the sorting. The double-click ends the
        // dialog, so it has to come after the list has been read.
        pmtest::DoubleClickItem(dialog, reg.chooseList, FindItem(dialog, reg.chooseList, "Ben Hogan"));
    });
    EXPECT_EQ(items, (std::vector<std::string>{"arnold palmer", "Ben Hogan", "Tom Watson", "Tom Watson"}));
    EXPECT_EQ(itemsAfterActivation, items);
    EXPECT_EQ(pointerAfterFill, SPTR_ARROW);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(appState.currentDialog, seen);
    EXPECT_STREQ(reg.chosen(), "Ben Hogan");
}

TEST_P(Choose, EnterWithNothingSelectedClearsTheChoice)
{
    WriteNames({"Tom Watson", "Ben Hogan"});
    // Start from a real choice; otherwise a dialog that left the choice alone would pass as well.
    reg.setChosen("Tom Watson");
    ULONG focus = 0;
    ULONG result = RunDialog(reg.chooseDialog, reg.chooseProcedure, [&](HWND dialog) {
        focus = pmtest::FocusId(dialog);
        pmtest::Key(dialog, pmtest::KeyName::Enter);
    });
    EXPECT_EQ(focus, reg.chooseList);
    EXPECT_EQ(result, 1u);
    EXPECT_STREQ(reg.chosen(), reg.notChosen);
}

TEST_P(Choose, DownAndEnterChooseByKeyboard)
{
    // The first Down selects the first name, even the only one; the next
    // moves on.
    const struct {
        // In the second case the list reads arnold palmer, Ben Hogan, Tom Watson: the first Down
        // selects arnold palmer, the second Ben Hogan. File order would give arnold palmer after
        // two.
        std::vector<std::string> names;
        int downs;
        const char *chosen;
    } cases[] = {
        {{"Ben Hogan"}, 1, "Ben Hogan"},
        {{"Tom Watson", "arnold palmer", "Ben Hogan"}, 2, "Ben Hogan"},
    };
    for (const auto &c : cases) {
        WriteNames(c.names);
        // Both cases expect Ben Hogan, so without this reset the choice left by the first could
        // hide a failure in the second.
        reg.setChosen(reg.notChosen);
        ULONG result = RunDialog(reg.chooseDialog, reg.chooseProcedure, [&](HWND dialog) {
            for (int i = 0; i < c.downs; ++i)
                pmtest::Key(dialog, pmtest::KeyName::Down);
            pmtest::Key(dialog, pmtest::KeyName::Enter);
        });
        EXPECT_EQ(result, 1u) << c.names.size() << " names";
        EXPECT_STREQ(reg.chosen(), c.chosen) << c.names.size() << " names";
    }
}

TEST_P(Choose, CancelKeepsTheChoice)
{
    WriteNames({"Tom Watson", "Ben Hogan"});
    reg.setChosen("Tom Watson");
    ULONG result = RunDialog(reg.chooseDialog, reg.chooseProcedure, [&](HWND dialog) {
        // Index 0 is Ben Hogan after sorting, not the current choice, so a selection that took
        // effect despite Cancel would show.
        pmtest::SelectItem(dialog, reg.chooseList, 0);
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_STREQ(reg.chosen(), "Tom Watson");
}

TEST_P(Choose, NoRegisterFileGivesAnEmptyList)
{
    // Starts at -1 so that a callback that never ran is not taken for an empty list.
    int count = -1;
    RunDialog(reg.chooseDialog, reg.chooseProcedure, [&](HWND dialog) {
        count = pmtest::ItemCount(dialog, reg.chooseList);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    EXPECT_EQ(count, 0);
    // Opening the dialog must not create the missing file either.
    EXPECT_FALSE(testsupport::FileExists(reg.fileName));
}

// The generated suffix becomes part of the test name, so each what must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registers, Choose, ::testing::Values(&golferRegister, &courseRegister),
                         [](const auto &info) { return std::string(info.param->what); });

TEST_F(RegisterDialogs, AGolferNameOf35CharactersIsListedAndChosenWhole)
{
    // The composed name "first last" has 39 characters; the record keeps
    // 35 with no terminator, and that is the golfer from then on.
    const std::string stored = "Maximilianoalberto1 Vanderbiltswort";
    // 19 + 1 + 19 characters make 39; the cut at 35 leaves 15 of the last name and drops "hy22".
    // The addition must finish first, as the choose dialog below reads the file it wrote.
    RunDialog(DLG_GOLFER_ADDITION, GolferAdditionDialog, [](HWND dialog) {
        pmtest::Type(dialog, ID_GOLFER_FIRST_NAME, "Maximilianoalberto1");
        pmtest::Type(dialog, ID_GOLFER_LAST_NAME, "Vanderbiltsworthy22");
        pmtest::Click(dialog, DID_OK);
    });
    std::string item;
    RunDialog(DLG_GOLFER_CHOOSE, GolferChooseDialog, [&](HWND dialog) {
        item = pmtest::ItemText(dialog, ID_GOLFER_CHOOSE_LIST, 0);
        pmtest::DoubleClickItem(dialog, ID_GOLFER_CHOOSE_LIST, 0);
    });
    EXPECT_EQ(item, stored);
    EXPECT_STREQ(appState.chosenGolfer, stored.c_str());
}

} // namespace
