// What a screen reader finds, as Qt's accessibility layer hands it on: the
// status text as the main window's description, fields named by their
// labels, notices by their message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "platform/testdriver/testdriver.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/app/shellfixture.h"

namespace
{

using shelltest::Choose;
using shelltest::Shell;

// These tests drive the running shell by menu commands and compare, letter for letter, the roles,
// names and descriptions its windows hand out. The main window can be queried directly, but a
// dialog exists only while its command runs, so a script is queued with OnNextDialog before the
// command is sent. The script copies the strings into locals of the test and closes the dialog
// with a key; the comparison comes after the command has returned. Choose sets which of golfer and
// course are selected, and that decides whether a command opens its dialog or a notice.
TEST_F(Shell, StatusTextIsTheMainWindowsDescriptionAndFollowsTheSelection)
{
    Start();
    HWND client = appState.clientWindow;
    EXPECT_EQ(pmtest::AccessibleDescription(appState.frameWindow), "Golfer not choosen @ Course not choosen");
    EXPECT_EQ(pmtest::StatusBarText(appState.frameWindow), "Golfer not choosen @ Course not choosen");
    // Both are chosen first so that clearing the golfer can be seen to leave the course: the text
    // must keep "Lakeside" and change only its golfer half.
    Choose(true, true);
    Command(CMD_GOLFER_CLEAR, 0);
    EXPECT_EQ(pmtest::AccessibleDescription(appState.frameWindow), "Golfer not choosen @ Lakeside");
    EXPECT_EQ(pmtest::AccessibleDescription(client), "Golfer not choosen @ Lakeside");
    EXPECT_EQ(pmtest::StatusBarText(appState.frameWindow), "Golfer not choosen @ Lakeside");
    Command(CMD_CLEAR, 0);
    EXPECT_EQ(pmtest::AccessibleDescription(appState.frameWindow), "Golfer not choosen @ Course not choosen");
    EXPECT_EQ(pmtest::StatusBarText(appState.frameWindow), "Golfer not choosen @ Course not choosen");
}

// Each window with the role and name a screen reader announces it by: the
// main window a frame named by its title, data dialogs dialogs named by
// theirs, a notice an alert named by its message, the statistics dialog
// (no title bar) by what it shows, never by its template's unseen text.
TEST_F(Shell, WindowsHaveTheirRolesAndNames)
{
    // The last row computes statistics, which are read from the rounds and course files, so these
    // must be in place before the command runs.
    shelltest::WriteFixtureFiles();
    Start();
    EXPECT_EQ(pmtest::AccessibleRole(appState.frameWindow), "frame");
    EXPECT_EQ(pmtest::AccessibleName(appState.frameWindow), "Tallivar v5.0");
    // CMD_HANDICAP stands here twice: without a golfer it ends in a notice with role "alert", with
    // one it opens the statistics as a "dialog".
    const struct {
        USHORT command;
        bool golfer;
        const char *role, *name;
    } cases[] = {{CMD_GOLFER_ADD, false, "dialog", "Golfer Addition"},
                 {CMD_GOLFER_CHOOSE, false, "dialog", "Golfer Choose"},
                 {CMD_HANDICAP, false, "alert", "Golfer not chossen"},
                 {CMD_HANDICAP, true, "dialog", "Statistics for John Smith"}};
    for (const auto &c : cases) {
        Choose(c.golfer, true);
        // Declared outside the script because the dialog is gone when the command returns. If no
        // dialog opens, both stay empty and the comparisons fail.
        std::string role, name;
        pmtest::OnNextDialog([&](HWND dialog) {
            role = pmtest::AccessibleRole(dialog);
            name = pmtest::AccessibleName(dialog);
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
        // The count is 0 although a dialog opens, since the script queued above already deals with
        // it.
        Command(c.command, 0);
        EXPECT_EQ(role, c.role) << c.name;
        EXPECT_EQ(name, c.name);
    }
}

// The fields of a dialog with the names a screen reader gives them.
std::vector<std::pair<ULONG, std::string>> Names(USHORT command, const std::vector<ULONG> &ids)
{
    std::vector<std::pair<ULONG, std::string>> names;
    // The script holds references to names and ids, so it has to run before this function returns:
    // pass only commands that open a dialog under the current selection.
    pmtest::OnNextDialog([&](HWND dialog) {
        // Pairs are added in the order of ids, and comparing vectors depends on order, so an
        // expected list must follow the same order.
        for (ULONG id : ids)
            names.emplace_back(id, pmtest::AccessibleName(WinWindowFromID(dialog, id)));
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    // Sent straight to the client window as a menu choice, because this is a free function and the
    // fixture's Command is a member.
    WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    pmtest::Flush();
    return names;
}

TEST_F(Shell, FieldsAndListsAreNamedByTheirLabels)
{
    shelltest::WriteFixtureFiles();
    Start();
    // Statistics need a golfer, and adding a round needs golfer and course. With either missing a
    // notice would open in place of the dialog, and it would not have the fields asked for.
    Choose(true, true);
    using Named = std::vector<std::pair<ULONG, std::string>>;
    // All eighteen figures are asked for by id, so a label attached to the neighbouring field
    // shows up as a wrong pair even when every label text is present somewhere.
    EXPECT_EQ(Names(CMD_HANDICAP, {8664, 8666, 8665, 8667, 8360, 8361, 8362, 8668, 8673, 8652, 8650, 8651,
                                   8669, 8670, 8671, 8672, 8358, 8357}),
              (Named{{8664, "Average Score ="},
                     {8666, "Last 5 Average Score ="},
                     {8665, "Course Average Score ="},
                     {8667, "Course Last 5 Average Score ="},
                     {8360, "All Rounds Handicap ="},
                     {8361, "Last 5 Handicap ="},
                     {8362, "Course Handicap ="},
                     {8668, "Course Last 5 Handicap ="},
                     {8673, "USGA (QRA) Handicap ="},
                     {8652, "All Rounds Birdie Percentage ="},
                     {8650, "All Rounds Par Percentage ="},
                     {8651, "All Rounds Bogey Percentage ="},
                     {8669, "Average Strokes Per Hole ="},
                     {8670, "Average Strokes Par 3's ="},
                     {8671, "Average Strokes Par 4's ="},
                     {8672, "Average Strokes Par 5's ="},
                     {8358, "Rounds Played ="},
                     {8357, "18 Hole Rounds ="}}));
    EXPECT_EQ(Names(CMD_GOLFER_ADD, {801, 802}), (Named{{801, "First Name"}, {802, "Last Name"}}));
    // Of the numbered fields only the two ends are checked: ids 4021 and 4038 lie 17 apart, just
    // as their labels 1 and 18 do.
    EXPECT_EQ(Names(CMD_ROUNDS_ADD, {4021, 4038, 4039}),
              (Named{{4021, "1"}, {4038, "18"}, {4039, "Date played"}}));
    // A list without a label is named by its dialog.
    EXPECT_EQ(Names(CMD_GOLFER_CHOOSE, {302}), (Named{{302, "Golfer Choose"}}));
    EXPECT_EQ(Names(CMD_ROUNDS_LIST, {6001, 8359}), (Named{{6001, "Rounds List"}, {8359, "Round Count ="}}));
}

TEST_F(Shell, NoticesAreNamedByTheirMessage)
{
    Start();
    // Every row but the last leaves out a choice its command needs. Adding a round with only the
    // course missing still gives the message that names both. The About box needs no choice and is
    // read the same way.
    const struct {
        USHORT command;
        bool golfer, course;
        const char *message;
    } cases[] = {{CMD_ROUNDS_ADD, true, false, "Golfer and Course not choosen"},
                 {CMD_HANDICAP, false, true, "Golfer not chossen"},
                 {CMD_PRINT_COURSE, true, false, "Course not choosen"},
                 {CMD_ABOUT, false, false, "Tallivar v5.0 Golf scores, statistics and handicaps"}};
    for (const auto &c : cases) {
        Choose(c.golfer, c.course);
        std::string name, description;
        // Name and description are both read, as the whole message has to be given as each of
        // them.
        pmtest::OnNextDialog([&](HWND dialog) {
            name = pmtest::AccessibleName(dialog);
            description = pmtest::AccessibleDescription(dialog);
            pmtest::Key(dialog, pmtest::KeyName::Enter);
        });
        WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(c.command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pmtest::Flush();
        EXPECT_EQ(name, c.message);
        EXPECT_EQ(description, c.message);
    }
}

} // namespace
