#include "tests/registers/fixture.h"

#include <cstring>

#include "app/state/appstate.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "registers/coursedialogs.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "tests/registers/registers.h"

namespace registertest
{

namespace
{

// Puts at most width characters of text at offset.
void Put(std::string &record, std::size_t offset, std::size_t width, const std::string &text)
{
    record.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

} // namespace

std::string GolferBytes(const std::string &name)
{
    std::string record(35, '\0');
    Put(record, 0, 35, name);
    return record;
}

std::string CourseBytes(const std::string &name, const std::string &rating, const std::string &slope,
                        const std::string &length, const std::string &pars)
{
    std::string record(88, '\0');
    Put(record, 0, 39, name);
    Put(record, 40, 2, rating);
    Put(record, 43, 3, slope);
    Put(record, 47, 4, length);
    for (std::size_t hole = 0; hole < pars.size() && hole < 18; ++hole)
        record[52 + 2 * hole] = pars[hole];
    return record;
}

std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date)
{
    // The program writes a name cut to its round field: golfer 34, course 29.
    std::string record(133, '\0');
    Put(record, 0, 34, golfer);
    Put(record, 35, 29, course);
    Put(record, 65, 9, date);
    for (std::size_t hole = 0; hole < 18; ++hole)
        record[75 + 3 * hole] = static_cast<char>('3' + hole % 4);
    return record;
}

std::string Join(const std::vector<std::string> &records)
{
    std::string all;
    for (const std::string &record : records)
        all += record;
    return all;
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

std::string CourseNamed(const std::string &name)
{
    return CourseBytes(name, "72", "113", "6500", "443544345443544345");
}

} // namespace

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
