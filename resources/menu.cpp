// Menu 98: the main window's action bar. Four pull-downs (Golfer, Course,
// Rounds, Print) and four commands straight on the bar, in their order on
// screen. "~" marks the mnemonic of the letter after it; the command ids
// are those the main window dispatches on.
#include "resources/templates.h"

namespace
{

constexpr USHORT PULLDOWN = MIS_SUBMENU | MIS_TEXT;

const MenuItemTemplate golferItems[] = {
    {CMD_GOLFER_ADD, "~Add", MIS_TEXT, 0, nullptr, 0},
    {CMD_GOLFER_CHOOSE, "~Choose", MIS_TEXT, 0, nullptr, 0},
    {CMD_GOLFER_DELETE, "~Delete", MIS_TEXT, 0, nullptr, 0},
    {CMD_GOLFER_CLEAR, "C~lear", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate courseItems[] = {
    {CMD_COURSE_ADD, "~Add", MIS_TEXT, 0, nullptr, 0},
    {CMD_COURSE_CHOOSE, "~Choose", MIS_TEXT, 0, nullptr, 0},
    {CMD_COURSE_DELETE, "~Delete", MIS_TEXT, 0, nullptr, 0},
    {CMD_COURSE_CLEAR, "C~lear", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate roundsItems[] = {
    {CMD_ROUNDS_ADD, "~Add", MIS_TEXT, 0, nullptr, 0},
    {CMD_ROUNDS_LIST, "~List", MIS_TEXT, 0, nullptr, 0},
    {CMD_ROUNDS_DELETE, "~Delete", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate printItems[] = {
    {CMD_PRINT_ALL, "~All Data", MIS_TEXT, 0, nullptr, 0},
    {CMD_PRINT_GOLFER_COURSE, "Choosen Golfer ~& Course", MIS_TEXT, 0, nullptr, 0},
    {CMD_PRINT_GOLFER, "Choosen ~Golfer", MIS_TEXT, 0, nullptr, 0},
    {CMD_PRINT_COURSE, "Choosen ~Course", MIS_TEXT, 0, nullptr, 0},
    {CMD_PRINT_ROUND, "Choosen ~Round", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate actionBarItems[] = {
    {MENU_GOLFER, "~Golfer", PULLDOWN, 0, golferItems, CountOf(golferItems)},
    {MENU_COURSE, "~Course", PULLDOWN, 0, courseItems, CountOf(courseItems)},
    {MENU_ROUNDS, "~Rounds", PULLDOWN, 0, roundsItems, CountOf(roundsItems)},
    {MENU_PRINT, "~Print", PULLDOWN, 0, printItems, CountOf(printItems)},
    {CMD_HANDICAP, "~Handicap", MIS_TEXT, 0, nullptr, 0},
    {CMD_CLEAR, "C~lear", MIS_TEXT, 0, nullptr, 0},
    {CMD_QUIT, "~Quit", MIS_TEXT, 0, nullptr, 0},
    // An ordinary command: the main window opens help panel 1 for it.
    {CMD_HELP, "H~elp", MIS_TEXT, 0, nullptr, 0},
};

} // namespace

const MenuTemplate actionBarMenu = {ID_ACTIONBAR, actionBarItems, CountOf(actionBarItems)};
