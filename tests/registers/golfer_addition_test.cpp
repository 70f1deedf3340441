// Golfer Addition: what the user types becomes "first last" in GOLFER.DAT.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/registers/fixture.h"

using namespace registertest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

struct AdditionCase {
    const char *what;
    std::string first;  // typed into 801
    std::string last;   // typed into 802
    ULONG button;       // pressed afterwards
    std::string stored; // GOLFER.DAT afterwards ("" when nothing is stored)
};

void PrintTo(const AdditionCase &c, std::ostream *out)
{
    *out << c.what;
}

const std::string nineteen1 = "Maximilianoalberto1"; // 19 characters
const std::string nineteen2 = "Vanderbiltsworthy22"; // 19 characters

const AdditionCase additionCases[] = {
    {"blanks before, inside and after", " Jo hn ", "Smi th", DID_OK, GolferBytes("John Smith")},
    // 19 + 1 + 19 = 39 characters; the first 35 fill the record with no terminator.
    {"long names", nineteen1, nineteen2, DID_OK, nineteen1 + " " + nineteen2.substr(0, 15)},
    {"25 characters keep 19", "Bartholomew-Fitzgeraldine", "Ng", DID_OK,
     GolferBytes("Bartholomew-Fitzger Ng")},
    {"empty first name", "", "Smith", DID_OK, ""},
    {"blank last name", "John", "   ", DID_OK, ""},
    {"cancel", "John", "Smith", DID_CANCEL, ""},
};

class GolferAddition : public RegisterDialogs, public ::testing::WithParamInterface<AdditionCase>
{
};

TEST_P(GolferAddition, StoresTheNameAsTyped)
{
    const AdditionCase &c = GetParam();
    SetChosenGolfer("Ben Hogan");
    HWND seen = NULLHANDLE;
    ULONG result = RunDialog(DLG_GOLFER_ADDITION, GolferAdditionDialog, [&](HWND dialog) {
        seen = dialog;
        pmtest::Type(dialog, ID_GOLFER_FIRST_NAME, c.first);
        pmtest::Type(dialog, ID_GOLFER_LAST_NAME, c.last);
        pmtest::Click(dialog, c.button);
    });
    EXPECT_EQ(result, c.button);
    EXPECT_EQ(appState.currentDialog, seen);
    EXPECT_EQ(ReadFile("GOLFER.DAT"), c.stored);
    EXPECT_EQ(FileExists("GOLFER.DAT"), !c.stored.empty());
    // Adding a golfer never changes the chosen one.
    EXPECT_STREQ(appState.chosenGolfer, "Ben Hogan");
    EXPECT_TRUE(MessageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GolferAddition, ::testing::ValuesIn(additionCases));

TEST_F(RegisterDialogs, GolferAdditionAppendsAfterWhatIsThere)
{
    testsupport::WriteFile("GOLFER.DAT", GolferBytes("John Smith"));
    RunDialog(DLG_GOLFER_ADDITION, GolferAdditionDialog, [](HWND dialog) {
        pmtest::Type(dialog, ID_GOLFER_FIRST_NAME, "John");
        pmtest::Type(dialog, ID_GOLFER_LAST_NAME, "Smith");
        pmtest::Click(dialog, DID_OK);
    });
    // No test for a name already there: the register holds it twice.
    EXPECT_EQ(ReadFile("GOLFER.DAT"), GolferBytes("John Smith") + GolferBytes("John Smith"));
}

} // namespace
