/*
 * Builds the expected record bytes for the register dialog tests, searches lists and collects
 * messages in the running program, and describes the golfer and course registers as two tables, so
 * one test body can drive either. A table's record function makes the bytes a test writes or
 * expects, and its ids and procedures open the dialog under test. The chosen names are read from
 * the shared appState at the time of the call.
 */
#include "tests/registers/fixture.h"

#include <cstring>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "registers/coursedialogs.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/registers/registers.h"

namespace registertest
{

// The program cuts what is typed one byte short of each course field, and
// a name one byte short of its round field (golfer 34, course 29).
std::string CourseBytes(const std::string &name, const std::string &rating, const std::string &slope,
                        const std::string &length, const std::string &pars)
{
    return recordbytes::CourseBytes(
        {name.substr(0, 39), rating.substr(0, 2), slope.substr(0, 3), length.substr(0, 4), pars, {}, '\0'});
}

std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date)
{
    // Holes score 3, 4, 5, 6 and then 3 again, fixed so that equal arguments give equal bytes and
    // a test can rebuild a record to compare.
    std::string scores;
    for (std::size_t hole = 0; hole < recordbytes::HOLES; ++hole)
        scores += static_cast<char>('3' + hole % 4);
    return recordbytes::RoundBytes({golfer.substr(0, 34), course.substr(0, 29), date.substr(0, 9), scores});
}

int FindItem(HWND dialog, ULONG listId, const std::string &text)
{
    int count = pmtest::ItemCount(dialog, listId);
    for (int index = 0; index < count; ++index)
        if (pmtest::ItemText(dialog, listId, index) == text)
            return index;
    return -1;
}

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (const auto &box : pmtest::MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

namespace
{

// Fills in everything but the name, to fit the one-argument record pointer in Register.
std::string CourseNamed(const std::string &name)
{
    return CourseBytes(name, "72", "113", "6500", "443544345443544345");
}

} // namespace

// Values go by position: the choose and delete entries share types, so swapping them would still
// compile.
const Register golferRegister = {
    "golfer",
    DLG_GOLFER_CHOOSE,
    GolferChooseDialog,
    ID_GOLFER_CHOOSE_LIST,
    DLG_GOLFER_DELETE,
    GolferDeleteDialog,
    ID_GOLFER_DELETE_LIST,
    "GOLFER.DAT",
    "GOLFER.BAK",
    GOLFER_NOT_CHOSEN,
    GolferBytes,
    [] { return static_cast<const char *>(appState.chosenGolfer); },
    SetChosenGolfer,
};

const Register courseRegister = {
    "course",
    DLG_COURSE_CHOOSE,
    CourseChooseDialog,
    ID_COURSE_CHOOSE_LIST,
    DLG_COURSE_DELETE,
    CourseDeleteDialog,
    ID_COURSE_DELETE_LIST,
    "COURSE.DAT",
    "COURSE.BAK",
    COURSE_NOT_CHOSEN,
    CourseNamed,
    [] { return static_cast<const char *>(appState.chosenCourse); },
    SetChosenCourse,
};

} // namespace registertest
