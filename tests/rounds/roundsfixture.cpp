/*
 * Puts the program into a known state before each round dialog test and gives the tests their
 * helpers. SetUp fills the global appState, fixes the clock and turns driver failures into test
 * failures; TearDown takes the fixed clock and the failure handler away again. SetUp must run
 * before a dialog is opened, because dialogs take their golfer, course and date from that state.
 */
#include "tests/rounds/roundsfixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/system/dos.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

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
    // Boxes of an earlier test in the same process would otherwise appear in MessageTexts.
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
    // The braces zero the fields that are not set below.
    DATETIME today{};
    today.hours = 12;
    today.day = day;
    today.month = month;
    today.year = year;
    DosSetTestDateTime(&today);
}

std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date,
                       const std::string &scores)
{
    return recordbytes::RoundBytes({golfer, course, date, scores, {}, {}, ' '});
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
