// What a day of use leaves behind: every dialog, notice and message box the
// main window opens is gone, widgets, native windows and window records,
// once it has ended.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "platform/testdriver/testdriver.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"
#include "tests/app/shellfixture.h"

namespace
{

using shelltest::Choose;
using shelltest::Shell;

// The test counts live widgets, native windows and window records, opens the same thing three more
// times and expects the same counts. Now takes such a snapshot as a Live, which compares by value
// and prints itself when a comparison fails. Each row of the table selects golfer and course as it
// needs, opens once to settle what is kept for the run, and only then takes its baseline.
struct Live {
    std::size_t widgets;
    std::size_t windows;
    std::size_t records;
    // Compares member by member, so growth in one count cannot be hidden by a drop in another.
    bool operator==(const Live &) const = default;
};

Live Now()
{
    const pmtest::ToolkitObjects toolkit = pmtest::LiveToolkitObjects();
    return Live{toolkit.widgets, toolkit.nativeWindows, pmtest::LiveWindows()};
}

// Lets a failed EXPECT_EQ print the three counts in words.
std::ostream &operator<<(std::ostream &out, const Live &l)
{
    return out << l.widgets << " widgets, " << l.windows << " windows, " << l.records << " window records";
}

class Lifetime : public Shell
{
};

TEST_F(Lifetime, EndedDialogsLeaveNothingBehind)
{
    struct Opening {
        const char *what;
        bool golfer, course;
        std::function<void()> open;
    };
    // Builds the action for a row; id and dialogs are copied into it because it runs later, after
    // this call has returned.
    auto command = [this](USHORT id, std::size_t dialogs) {
        return [this, id, dialogs] { Command(id, dialogs); };
    };
    // Order matters at the end: the notice 8300 row deletes the rounds file, which the statistics
    // and round rows before it need.
    const Opening openings[] = {
        {"About box", false, false, command(CMD_ABOUT, 1)},
        {"Golfer Addition", false, false, command(CMD_GOLFER_ADD, 1)},
        {"Golfer Choose", false, false, command(CMD_GOLFER_CHOOSE, 1)},
        {"Golfer Delete", false, false, command(CMD_GOLFER_DELETE, 1)},
        {"Course Addition", false, false, command(CMD_COURSE_ADD, 1)},
        {"Course Choose", false, false, command(CMD_COURSE_CHOOSE, 1)},
        {"Course Delete", false, false, command(CMD_COURSE_DELETE, 1)},
        {"Round Addition", true, true, command(CMD_ROUNDS_ADD, 1)},
        {"Rounds List", false, false, command(CMD_ROUNDS_LIST, 1)},
        {"Round Selection to delete", true, true, command(CMD_ROUNDS_DELETE, 1)},
        {"Round Selection to print", true, true, command(CMD_PRINT_ROUND, 1)},
        {"statistics", true, true, command(CMD_HANDICAP, 1)},
        {"notice 4500", true, false, command(CMD_ROUNDS_ADD, 1)},
        {"notice 605", false, true, command(CMD_HANDICAP, 1)},
        {"notice 608", true, false, command(CMD_PRINT_COURSE, 1)},
        {"help window", false, false, command(CMD_HELP, 0)},
        {"message box", false, false, [] { DisplayHelpPanel(4711); }},
        {"notice 8300", true, false,
         [this] {
             // On the repeats the file is already gone; remove then just returns false, so the
             // action can run again.
             std::filesystem::remove(ROUNDS_FILE);
             Command(CMD_HANDICAP, 1);
         }},
    };
    std::filesystem::copy_file(shelltest::HelpLibrarySource(), "GOLF.HLP");
    shelltest::WriteFixtureFiles();
    Start();
    for (const Opening &o : openings) {
        SCOPED_TRACE(o.what);
        Choose(o.golfer, o.course);
        // The first opening may make what lasts for the run (the help
        // window is made once and kept).
        o.open();
        // Lets pending closing work finish, so that it is not counted as still alive.
        pmtest::Flush();
        const Live before = Now();
        // Something left behind at each opening would raise its count by 3.
        for (int i = 0; i < 3; ++i) {
            o.open();
            pmtest::Flush();
        }
        EXPECT_EQ(Now(), before);
    }
}

} // namespace
