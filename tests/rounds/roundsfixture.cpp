#include "tests/rounds/roundsfixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/state/appstate.h"
#include "platform/system/dos.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"

namespace roundtest
{

void RoundDialogs::SetUp()
{
    WinSetProgramResources(&ProgramResources());
    SetChosenGolfer("A Golfer");
    SetChosenCourse("Lakeside");
    appState.currentDialog = NULLHANDLE;
    appState.listFilled = 0;
    SetToday(1995, 6, 14);
    pmtest::ClearMessageBoxes();
    // A dialog left open or a control not found fails the test.
    pmtest::SetFailureHandler([](const std::string &what) { ADD_FAILURE() << what; });
}

void RoundDialogs::TearDown()
{
    DosSetTestDateTime(nullptr);
    pmtest::ClearMessageBoxes();
    pmtest::SetFailureHandler(nullptr);
}

void SetToday(USHORT year, UCHAR month, UCHAR day)
{
    DATETIME today{};
    today.hours = 12;
    today.day = day;
    today.month = month;
    today.year = year;
    DosSetTestDateTime(&today);
}

namespace
{

void Put(std::string &record, std::size_t offset, std::size_t width, const std::string &text)
{
    record.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

} // namespace

std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date,
                       const std::string &scores)
{
    std::string record(133, '\0');
    Put(record, 0, 35, golfer);
    Put(record, 35, 30, course);
    Put(record, 65, 10, date);
    for (std::size_t hole = 0; hole < 18 && hole < scores.size(); ++hole)
        if (scores[hole] != ' ')
            record[75 + 3 * hole] = scores[hole];
    return record;
}

std::string Join(const std::vector<std::string> &records)
{
    std::string all;
    for (const std::string &record : records)
        all += record;
    return all;
}

std::vector<std::string> Items(HWND dialog, ULONG listId)
{
    std::vector<std::string> items;
    int count = pmtest::ItemCount(dialog, listId);
    for (int index = 0; index < count; ++index)
        items.push_back(pmtest::ItemText(dialog, listId, index));
    return items;
}

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (const auto &box : pmtest::MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

} // namespace roundtest
