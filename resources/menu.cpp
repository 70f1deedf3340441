// Menu 98: the main window's action bar. Four pull-downs (Golfer, Course,
// Rounds, Print) and four commands straight on the bar, in their order on
// screen. "~" marks the mnemonic of the letter after it; the command ids
// are those the main window dispatches on.
#include "resources/templates.h"

namespace
{

constexpr USHORT PULLDOWN = MIS_SUBMENU | MIS_TEXT;

const MenuItemTemplate golferItems[] = {
    {301, "~Add", MIS_TEXT, 0, nullptr, 0},
    {303, "~Choose", MIS_TEXT, 0, nullptr, 0},
    {321, "~Delete", MIS_TEXT, 0, nullptr, 0},
    {306, "C~lear", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate courseItems[] = {
    {3000, "~Add", MIS_TEXT, 0, nullptr, 0},
    {402, "~Choose", MIS_TEXT, 0, nullptr, 0},
    {403, "~Delete", MIS_TEXT, 0, nullptr, 0},
    {3063, "C~lear", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate roundsItems[] = {
    {501, "~Add", MIS_TEXT, 0, nullptr, 0},
    {502, "~List", MIS_TEXT, 0, nullptr, 0},
    {503, "~Delete", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate printItems[] = {
    {603, "~All Data", MIS_TEXT, 0, nullptr, 0},
    {604, "Choosen Golfer ~& Course", MIS_TEXT, 0, nullptr, 0},
    {601, "Choosen ~Golfer", MIS_TEXT, 0, nullptr, 0},
    {602, "Choosen ~Course", MIS_TEXT, 0, nullptr, 0},
    {609, "Choosen ~Round", MIS_TEXT, 0, nullptr, 0},
};

const MenuItemTemplate actionBarItems[] = {
    {300, "~Golfer", PULLDOWN, 0, golferItems, CountOf(golferItems)},
    {400, "~Course", PULLDOWN, 0, courseItems, CountOf(courseItems)},
    {500, "~Rounds", PULLDOWN, 0, roundsItems, CountOf(roundsItems)},
    {600, "~Print", PULLDOWN, 0, printItems, CountOf(printItems)},
    {8200, "~Handicap", MIS_TEXT, 0, nullptr, 0},
    {3013, "C~lear", MIS_TEXT, 0, nullptr, 0},
    {1000, "~Quit", MIS_TEXT, 0, nullptr, 0},
    // An ordinary command: the main window opens help panel 1 for it.
    {8100, "H~elp", MIS_TEXT, 0, nullptr, 0},
};

} // namespace

const MenuTemplate actionBarMenu = {98, actionBarItems, CountOf(actionBarItems)};
