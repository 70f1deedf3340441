// Course Addition: every field is stored as typed, cut to its width less
// one, and the entry fields tab on by themselves when full.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "registers/coursedialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/registers/fixture.h"

using namespace registertest;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace
{

struct CourseCase {
    const char *what;
    std::string name;     // typed into the name field
    std::string afterTab; // typed after one Tab, into whatever field has the focus
    std::string stored;   // COURSE.DAT afterwards ("" when nothing is stored)
    std::string chosen;   // chosenCourse afterwards (it was "Pebble Beach")
};

void PrintTo(const CourseCase &c, std::ostream *out)
{
    *out << c.what;
}

const CourseCase courseCases[] = {
    // One string of keystrokes for the rating, slope, length and 18 pars:
    // every field moves on when full ("72.0" fills the rating's four places).
    {"Lakeside Links", "Lakeside Links",
     "72.0"
     "113"
     "6500"
     "443544345"
     "443544345",
     CourseBytes("Lakeside Links", "72", "113", "6500", "443544345443544345"), "Lakeside Links"},
    {"rating 70.5 keeps 70", "Pine Valley",
     "70.5"
     "9",
     CourseBytes("Pine Valley", "70", "9", "", ""), "Pine Valley"},
    {"blanks kept", " Lake  side ", "", CourseBytes(" Lake  side ", "", "", "", ""), " Lake  side "},
    {"32 characters", "St Andrews Old Course Links Club", "",
     CourseBytes("St Andrews Old Course Links Club", "", "", "", ""), "St Andrews Old Course Links Club"},
    {"no name stores nothing", "",
     "72.0"
     "113"
     "6500"
     "4",
     "", "Pebble Beach"},
};

class CourseAddition : public RegisterDialogs, public ::testing::WithParamInterface<CourseCase>
{
};

TEST_P(CourseAddition, StoresTheFieldsAsTyped)
{
    const CourseCase &c = GetParam();
    SetChosenCourse("Pebble Beach");
    HWND seen = NULLHANDLE;
    ULONG result = RunDialog(DLG_COURSE_ADDITION, CourseAdditionDialog, [&](HWND dialog) {
        seen = dialog;
        pmtest::Type(dialog, ID_COURSE_NAME, c.name);
        pmtest::Key(dialog, pmtest::KeyName::Tab);
        pmtest::TypeKeys(dialog, c.afterTab);
        pmtest::Click(dialog, DID_OK);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(appState.currentDialog, seen);
    EXPECT_EQ(ReadFile("COURSE.DAT"), c.stored);
    EXPECT_EQ(FileExists("COURSE.DAT"), !c.stored.empty());
    EXPECT_STREQ(appState.chosenCourse, c.chosen.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseAddition, ::testing::ValuesIn(courseCases));

TEST_F(RegisterDialogs, CourseRatingMovesOnAfterItsFourthCharacter)
{
    std::vector<ULONG> focus;
    RunDialog(DLG_COURSE_ADDITION, CourseAdditionDialog, [&](HWND dialog) {
        for (char ch : std::string("70.5")) {
            pmtest::Type(dialog, ID_COURSE_RATING, std::string(1, ch));
            focus.push_back(pmtest::FocusId(dialog));
        }
        pmtest::Click(dialog, DID_CANCEL);
    });
    EXPECT_EQ(focus,
              (std::vector<ULONG>{ID_COURSE_RATING, ID_COURSE_RATING, ID_COURSE_RATING, ID_COURSE_SLOPE}));
}

TEST_F(RegisterDialogs, CourseAdditionCancelledStoresNothing)
{
    SetChosenCourse("Pebble Beach");
    ULONG result = RunDialog(DLG_COURSE_ADDITION, CourseAdditionDialog, [](HWND dialog) {
        pmtest::Type(dialog, ID_COURSE_NAME, "Lakeside Links");
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_FALSE(FileExists("COURSE.DAT"));
    EXPECT_STREQ(appState.chosenCourse, "Pebble Beach");
}

} // namespace
