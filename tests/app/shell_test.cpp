// The application shell: start-up, the main window's command table, the
// notices, help and the start-up sound, driven through the real main window
// on the offscreen platform.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/system/dos.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pminternal.h"
#include "platform/window/pmres.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"
#include "tests/app/shellfixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

namespace
{

using shelltest::Choose;
using shelltest::FakeProgram;
using shelltest::HelpLibrarySource;
using shelltest::Shell;
using shelltest::WriteFixtureFiles;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The expected text is a literal and does not use the program's constants, so a change to their
// wording makes the start-up test fail.
const std::string statusNothing = "Golfer not choosen @ Course not choosen";

// On a screen of 800 x 600 the window of 630 x 470 is centred at (800 - 630) / 2 = 85 and (600 -
// 470) / 2 = 65.
TEST_F(Shell, StartsWithNothingChosenCentredAndPaintsTheStatusText)
{
    pmtest::SetScreenSize(800, 600);
    // The spy is set before Start because the first WM_PAINT comes during start-up, when the test
    // has no window handle yet. The messages are narrowed down to the client window afterwards.
    pmtest::SpyOn(NULLHANDLE);
    Start();
    EXPECT_EQ(appState.statusText, statusNothing);
    EXPECT_EQ(pmtest::WindowTitle(appState.frameWindow), "Tallivar v5.0");
    SWP swp{};
    WinQueryWindowPos(appState.frameWindow, &swp);
    EXPECT_EQ(swp.cx, 630);
    EXPECT_EQ(swp.cy, 470);
    EXPECT_EQ(swp.x, 85);
    EXPECT_EQ(swp.y, 65);
    EXPECT_TRUE(pmtest::IsVisible(appState.frameWindow));
    EXPECT_NE(appState.backgroundBitmap, NULLHANDLE);
    bool painted = false;
    for (const auto &m : pmtest::SpiedMessages())
        painted = painted || (m.hwnd == appState.clientWindow && m.msg == WM_PAINT);
    EXPECT_TRUE(painted);
    EXPECT_EQ(appState.helpAvailable, 0u) << "no help library in the working directory";
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
}

// Half of what the window leaves free is its offset: 1024 gives (1024 - 630) / 2 = 197. A screen
// narrower than the window gives a negative offset, (600 - 630) / 2 = -15, which is kept and not
// raised to 0.
TEST_F(Shell, CentreOnScreenTruncatesTowardZero)
{
    Start();
    struct {
        LONG cx, cy, x, y;
    } screens[] = {{640, 480, 5, 5}, {800, 600, 85, 65}, {1024, 768, 197, 149}, {600, 480, -15, 5}};
    for (const auto &s : screens) {
        pmtest::SetScreenSize(s.cx, s.cy);
        CentreOnScreen(appState.frameWindow);
        SWP swp{};
        WinQueryWindowPos(appState.frameWindow, &swp);
        EXPECT_EQ(swp.x, s.x) << s.cx << " x " << s.cy;
        EXPECT_EQ(swp.y, s.y) << s.cx << " x " << s.cy;
        // Centring moves the window but must not resize it.
        EXPECT_EQ(swp.cx, 630);
    }
}

TEST_F(Shell, SystemMenuGetsTheAboutItemAtTheEnd)
{
    Start();
    // The frame's system menu holds a single top item, SC_SYSMENU, and the commands are in its
    // submenu. That submenu's handle has to be fetched through MM_QUERYITEM before anything can be
    // counted.
    HWND systemMenu = WinWindowFromID(appState.frameWindow, FID_SYSMENU);
    MENUITEM sys{};
    WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&sys));
    ASSERT_NE(sys.hwndSubMenu, NULLHANDLE);
    SHORT count =
        static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(sys.hwndSubMenu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    // Two items are the least the test needs, since it reads positions count - 1 and count - 2.
    // Positions count from 0, so count - 1 is the last item.
    ASSERT_GE(count, 2);
    USHORT last =
        SHORT1FROMMR(WinSendMsg(sys.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(count - 1), nullptr));
    EXPECT_EQ(last, CMD_ABOUT);
    char text[40] = {};
    WinSendMsg(sys.hwndSubMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(CMD_ABOUT, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "~About Tallivar");
    MENUITEM before{};
    USHORT beforeId =
        SHORT1FROMMR(WinSendMsg(sys.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(count - 2), nullptr));
    WinSendMsg(sys.hwndSubMenu, MM_QUERYITEM, MPFROM2SHORT(beforeId, FALSE), MPFROMP(&before));
    EXPECT_TRUE(before.afStyle & MIS_SEPARATOR);

    // Choosing it from the menu runs the About box.
    std::vector<ULONG> opened;
    // The script has to be queued before the menu item is chosen: the About box is modal and runs
    // its own message loop, so the test gets no other chance to press Enter.
    pmtest::OnNextDialog([&opened](HWND dialog) {
        opened.push_back(WinQueryWindowUShort(dialog, QWS_ID));
        pmtest::Key(dialog, pmtest::KeyName::Enter);
    });
    pmtest::ChooseMenuItem(appState.frameWindow, CMD_ABOUT);
    pmtest::Flush();
    EXPECT_EQ(opened, std::vector<ULONG>{8000});
}

// Each command under each selection: the dialog it opens (notice or its
// own), and the status text after it.
struct CommandCase {
    // The fields golfer and course are the selection made before the command. An empty list of
    // dialogs means that the command must open none; repaints and prints tell whether the window
    // is invalidated and whether the fake lp gets a report.
    USHORT command;
    bool golfer, course;
    std::vector<ULONG> dialogs;
    const char *statusAfter;
    bool repaints;
    bool prints;
};

// All rows run in one program on the fixture's screen of 1024 pels, which is why the list and
// selection dialogs are 508 and 509. Command ends each dialog with Escape, so the rows show what a
// command does when its dialog is left: deleting a golfer still clears the golfer, while Print
// Round prints nothing. The last row, 300, stands for an id that opens nothing, changes nothing
// and repaints nothing.
TEST_F(Shell, CommandTable)
{
    const char *both = "John Smith @ Lakeside";
    const char *golferOnly = "John Smith @ Course not choosen";
    const char *courseOnly = "Golfer not choosen @ Lakeside";
    const char *none = "Golfer not choosen @ Course not choosen";
    const CommandCase cases[] = {
        {CMD_ABOUT, false, false, {8000}, none, false, false},
        {CMD_GOLFER_ADD, true, true, {800}, both, true, false},
        {CMD_GOLFER_CHOOSE, true, false, {303}, golferOnly, true, false},
        {CMD_GOLFER_CLEAR, true, true, {}, courseOnly, true, false},
        {CMD_GOLFER_CLEAR, false, false, {}, none, true, false},
        {CMD_GOLFER_DELETE, true, true, {321}, courseOnly, true, false},
        {CMD_COURSE_ADD, false, false, {3000}, none, true, false},
        {CMD_COURSE_CHOOSE, false, true, {402}, courseOnly, true, false},
        {CMD_COURSE_CLEAR, true, true, {}, golferOnly, true, false},
        {CMD_COURSE_DELETE, true, true, {403}, golferOnly, true, false},
        {CMD_ROUNDS_ADD, true, true, {4000}, both, true, false},
        {CMD_ROUNDS_ADD, true, false, {4500}, golferOnly, true, false},
        {CMD_ROUNDS_ADD, false, true, {4500}, courseOnly, true, false},
        {CMD_ROUNDS_LIST, false, false, {508}, none, true, false},
        {CMD_ROUNDS_LIST, false, true, {508}, courseOnly, true, false},
        {CMD_ROUNDS_DELETE, true, true, {509}, both, true, false},
        {CMD_ROUNDS_DELETE, false, true, {4500}, courseOnly, true, false},
        {CMD_PRINT_ALL, false, false, {}, none, true, true},
        {CMD_PRINT_GOLFER_COURSE, true, true, {}, both, true, true},
        {CMD_PRINT_GOLFER_COURSE, true, false, {4500}, golferOnly, true, false},
        {CMD_PRINT_GOLFER, true, false, {}, golferOnly, true, true},
        {CMD_PRINT_GOLFER, false, true, {605}, courseOnly, true, false},
        {CMD_PRINT_COURSE, false, true, {}, courseOnly, true, true},
        {CMD_PRINT_COURSE, true, false, {608}, golferOnly, true, false},
        {CMD_PRINT_ROUND, true, true, {509}, both, true, false},
        {CMD_PRINT_ROUND, true, false, {4500}, golferOnly, true, false},
        {CMD_HANDICAP, true, true, {8350}, both, true, false},
        {CMD_HANDICAP, false, true, {605}, courseOnly, true, false},
        {CMD_CLEAR, true, true, {}, none, true, false},
        {CMD_CLEAR, false, false, {}, none, true, false},
        {CMD_HELP, true, true, {}, both, false, false},
        {300, true, true, {}, both, false, false},
    };
    // The rows share these records. The handicap row needs the round in them to reach dialog 8350;
    // with no files at all the command ends in notice 8300, as the next test shows.
    WriteFixtureFiles();
    Start();
    for (const auto &c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command) + (c.golfer ? " golfer" : "") +
                     (c.course ? " course" : ""));
        // Each row sets its own selection, so the status text a command leaves behind does not
        // reach the next row.
        Choose(c.golfer, c.course);
        // A report left from an earlier row would pass for this row's output. Removing a file that
        // is not there is no error.
        std::filesystem::remove("lp.in");
        bool repainted = false;
        EXPECT_EQ(Command(c.command, c.dialogs.size(), &repainted), c.dialogs);
        EXPECT_EQ(appState.statusText, std::string(c.statusAfter));
        EXPECT_EQ(repainted, c.repaints);
#ifndef _WIN32 // Windows prints through GDI, not through the fake lp
        // The fake lp writes its standard input to lp.in, so the file exists exactly when lp was
        // run since the removal above.
        EXPECT_EQ(FileExists("lp.in"), c.prints);
#endif
        // The report file must not outlive the command, whether or not the row prints.
        EXPECT_FALSE(FileExists("PRINT.DAT"));
    }
}

// No fixture files are written here, so the chosen golfer has no rounds to count.
TEST_F(Shell, HandicapWithoutCountedRoundsShowsTheNotice)
{
    Start();
    Choose(true, false);
    EXPECT_EQ(Command(CMD_HANDICAP, 1), std::vector<ULONG>{8300});
}

// The widths lie on both sides of the two limits: 799 still picks the smallest variant and 800 the
// middle one, 1023 still the middle one and 1024 the largest.
TEST_F(Shell, TemplateVariantFollowsTheScreenWidth)
{
    struct {
        LONG width;
        ULONG list, selection;
    } widths[] = {{640, 502, 503},  {799, 502, 503},  {800, 505, 507},
                  {1023, 505, 507}, {1024, 508, 509}, {1920, 508, 509}};
    for (const auto &w : widths) {
        EXPECT_EQ(RoundsListTemplate(w.width), w.list) << w.width;
        EXPECT_EQ(RoundSelectionTemplate(w.width), w.selection) << w.width;
    }
    // The width is read once, when the main window is made.
    pmtest::SetScreenSize(799, 600);
    Start();
    // If the width were read when the dialog opens, 1024 would pick 508. Getting 502 shows that
    // the value of 799 from start-up is still in use.
    pmtest::SetScreenSize(1024, 768);
    EXPECT_EQ(Command(CMD_ROUNDS_LIST, 1), std::vector<ULONG>{502});
}

// In this variant the selection dialog leaves the frame enabled, so the user can give another
// command while it is open. The test does just that and expects the dialog to be gone and the new
// command to have been carried out.
TEST_F(Shell, PrintRoundBelow800PelsLeavesTheMainWindowUsable)
{
    pmtest::SetScreenSize(640, 480);
    Start();
    Choose(true, true);
    bool frameEnabled = false;
    ULONG id = 0;
    HWND selection = NULLHANDLE;
    // The script does not end the dialog itself. It notes the state that can only be seen while
    // the dialog is open, then posts the command instead of sending it, so that the script returns
    // before the command is handled.
    pmtest::OnNextDialog([&](HWND dialog) {
        id = WinQueryWindowUShort(dialog, QWS_ID);
        selection = dialog;
        frameEnabled = pmtest::IsEnabled(appState.frameWindow);
        // A command from the main window closes it first.
        WinPostMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(CMD_GOLFER_CLEAR),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    });
    WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(CMD_PRINT_ROUND),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    pmtest::Flush();
    EXPECT_EQ(id, 503u);
    EXPECT_TRUE(frameEnabled);
    // The dialog must have been destroyed by the posted command. The empty failure list below adds
    // that the driver's timeout did not have to end it.
    EXPECT_FALSE(WinIsWindow(appState.anchorBlock, selection));
    EXPECT_EQ(appState.statusText, std::string("Golfer not choosen @ Lakeside"));
    EXPECT_TRUE(pmtest::Failures().empty());
}

TEST_F(Shell, DeleteDialogsEndedWithCancelStillResetTheSelection)
{
    Start();
    struct {
        USHORT command;
        const char *statusAfter;
    } cases[] = {{CMD_GOLFER_DELETE, "Golfer not choosen @ Lakeside"},
                 {CMD_COURSE_DELETE, "John Smith @ Course not choosen"}};
    WriteFixtureFiles();
    // The contents are taken before the dialogs run and compared at the end. A selected record
    // followed by Cancel must leave all three files as they were and make no backup, even though
    // the selection in the status text is cleared.
    std::string golfers = ReadFile(GOLFER_FILE), courses = ReadFile(COURSE_FILE),
                rounds = ReadFile(ROUNDS_FILE);
    for (const auto &c : cases) {
        Choose(true, true);
        pmtest::OnNextDialog([](HWND dialog) {
            // Dialog 321 has its list under id 320; the other dialog in this test, 403, has it
            // under 3010. The fixture files hold one record each, so item 0 is the only one.
            pmtest::SelectItem(dialog, WinQueryWindowUShort(dialog, QWS_ID) == 321 ? 320 : 3010, 0);
            pmtest::Click(dialog, DID_CANCEL);
        });
        WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(c.command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pmtest::Flush();
        EXPECT_EQ(appState.statusText, std::string(c.statusAfter));
    }
    EXPECT_EQ(ReadFile(GOLFER_FILE), golfers);
    EXPECT_EQ(ReadFile(COURSE_FILE), courses);
    EXPECT_EQ(ReadFile(ROUNDS_FILE), rounds);
    EXPECT_FALSE(FileExists("GOLFER.BAK"));
}

// WinDlgBox returns the value the dialog procedure dismissed the dialog with. It is 1 for each of
// the three keys, so a caller cannot tell from it how the notice was ended.
TEST_F(Shell, NoticeEndsWithOneWhateverEndsIt)
{
    Start();
    for (auto key : {pmtest::KeyName::Escape, pmtest::KeyName::Enter, pmtest::KeyName::Space}) {
        pmtest::OnNextDialog([key](HWND dialog) { pmtest::Key(dialog, key); });
        EXPECT_EQ(WinDlgBox(HWND_DESKTOP, appState.frameWindow, NoticeProc, NULLHANDLE, 4500, nullptr), 1u);
    }
}

// Two windows are involved: the frame is the active window, while its client holds the keyboard
// focus. Both must be restored after a dialog, or keys typed next would not reach the client.
TEST_F(Shell, FocusComesBackToTheMainWindowWhenADialogEnds)
{
    Start();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), appState.clientWindow) << "at start";
    for (USHORT id : {CMD_ABOUT, CMD_GOLFER_ADD, CMD_COURSE_CHOOSE, CMD_ROUNDS_ADD}) {
        Command(id, 1);
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), appState.frameWindow) << "after command " << id;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), appState.clientWindow) << "after command " << id;
    }
}

TEST_F(Shell, TrimSystemMenuKeepsOnlyTheEnabledItems)
{
    Start();
    std::vector<USHORT> kept;
    // The menu belongs to the dialog and goes with it, so its items are read inside the script,
    // before Escape ends the dialog.
    pmtest::OnNextDialog([&kept](HWND dialog) {
        // Round Addition trims its menu when it opens; read what is left.
        HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
        MENUITEM sys{};
        WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&sys));
        SHORT count = static_cast<SHORT>(
            SHORT1FROMMR(WinSendMsg(sys.hwndSubMenu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
        for (SHORT i = 0; i < count; ++i)
            kept.push_back(
                SHORT1FROMMR(WinSendMsg(sys.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), nullptr)));
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    // Both must be chosen, or the command opens notice 4500 instead of Round Addition.
    Choose(true, true);
    WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(CMD_ROUNDS_ADD),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    pmtest::Flush();
    // Comparing the whole list also fixes the order and shows that no separator is left behind.
    EXPECT_EQ(kept, (std::vector<USHORT>{SC_MOVE, SC_CLOSE, SC_TASKMANAGER}));
}

// Only the space character counts as a blank: the tab in the fifth case stays, and a text of
// nothing but spaces becomes empty. No window is needed, so this test does without the fixture.
TEST(RemoveBlanks, RemovesEveryBlankAndKeepsTheRest)
{
    // The literals with \x81 are split because a hex escape takes in every hex digit that follows;
    // unsplit, the b and e of "ber" would become part of it.
    struct {
        const char *in, *out;
    } cases[] = {{" Jo hn ", "John"},
                 {"Smith", "Smith"},
                 {"   ", ""},
                 {"", ""},
                 {"a\tb c", "a\tbc"},
                 {" \x81"
                  "ber ",
                  "\x81"
                  "ber"},
                 {"Smi th", "Smith"},
                 {"O'Neil-Lee", "O'Neil-Lee"}};
    for (const auto &c : cases) {
        // RemoveBlanks works in place, so each literal is copied to a writable buffer first.
        // strcpy checks no length: a new case must fit in 64 bytes with its terminator.
        char buffer[64];
        std::strcpy(buffer, c.in);
        RemoveBlanks(buffer);
        EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
    }
}

TEST_F(Shell, HelpCommand)
{
    // Without a help instance nothing happens at all.
    Start();
    EXPECT_EQ(pmtest::MessageBoxes().size(), 1u) << "9514 once at start-up";
    EXPECT_EQ(pmtest::MessageBoxes()[0].text, "Failed to load help manager.");
    EXPECT_EQ(pmtest::MessageBoxes()[0].owner, appState.frameWindow);
    EXPECT_EQ(pmtest::AlarmCount(), 1);
    // This empties the list of boxes but not the alarm count, so the count must still be 1 after
    // the help command, not 0.
    pmtest::ClearMessageBoxes();
    Command(CMD_HELP, 0);
    EXPECT_TRUE(pmtest::MessageBoxes().empty());
    EXPECT_EQ(pmtest::AlarmCount(), 1);
}

TEST_F(Shell, HelpWithALibrary)
{
    // The library must be in place before Start, which decides on helpAvailable. The fixture has
    // made the working directory the only folder searched.
    std::filesystem::copy_file(HelpLibrarySource(), "GOLF.HLP");
    Start();
    EXPECT_EQ(appState.helpAvailable, 1u);
    EXPECT_TRUE(pmtest::MessageBoxes().empty());
    Command(CMD_HELP, 0);
    EXPECT_TRUE(pmtest::MessageBoxes().empty());
    EXPECT_EQ(pmtest::AlarmCount(), 0);
    // A panel the library lacks: message 9515 with the alarm, owned by the frame.
    DisplayHelpPanel(4711);
    // This is an ASSERT because the lines below read element 0, which would not exist if no box
    // had been shown.
    ASSERT_EQ(pmtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(pmtest::MessageBoxes()[0].text, "Failed to display help panel.");
    EXPECT_EQ(pmtest::MessageBoxes()[0].owner, appState.frameWindow);
    EXPECT_EQ(pmtest::MessageBoxes()[0].style, MB_OK | MB_ERROR);
    EXPECT_EQ(pmtest::AlarmCount(), 1);
}

TEST_F(Shell, StartupSoundPlaysOnlyWithGolfWav)
{
    // The fake player leaves pw-play.args when it runs, so a missing file after the first start
    // proves that nothing was played.
    FakeProgram("pw-play", 0);
    Start();
    ::TearDown();
    // With the flag cleared, the fixture does not take the program down a second time if the next
    // Start fails.
    started_ = false;
    EXPECT_FALSE(FileExists("pw-play.args"));

    WriteFile("golf.wav", "RIFF");
    Start();
    EXPECT_EQ(ReadFile("pw-play.args"), "golf.wav\n");
}

// A sound that never ends (its player hangs) or a golf.wav that is a pipe
// does not keep the program from starting: the player is stopped after the
// sound's length and a margin, shortened here to 100 + 200 ms; the pipe is
// never opened for waiting.
TEST_F(Shell, StartUpGoesOnWhateverTheSoundDoes)
{
    // The order is the limit for printing, the margin added to a sound's length, and the limit for
    // playing, all in milliseconds.
    const EXECLIMITS limits = {60000, 200, 3000};
    DosSetExecLimits(&limits);
    // This replaces the shell by sleep, so the process that is stopped is the sleeping one itself
    // and no child is left running.
    WriteFile("bin/pw-play", "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions("bin/pw-play", std::filesystem::perms::owner_all);
    // Gives a number as WAV headers hold it, lowest byte first: le(836, 4) is 44 03 00 00 in hex.
    auto le = [](unsigned value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    // 8000 bytes a second, 800 bytes of sound: 100 ms.
    const std::string sound = "RIFF" + le(36 + 800, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                              le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(800, 4) +
                              std::string(800, '\x80');
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "golf.wav is a pipe" : "the player never ends");
#ifdef _WIN32
        if (pipe)
            continue; // Windows has no named pipes among a folder's files
#endif
        // The file of the first round has to go, because mkfifo fails on a name that exists.
        std::filesystem::remove("golf.wav");
        if (pipe) {
#ifndef _WIN32
            ASSERT_EQ(mkfifo("golf.wav", 0600), 0);
#endif
        } else {
            WriteFile("golf.wav", sound);
        }
        {
            // The inner block limits the watchdog to start-up; it is gone before the checks and
            // the shutdown below.
            testsupport::Watchdog bound(std::chrono::seconds(10), "start-up with a sound that never ends");
            Start();
        }
        EXPECT_NE(appState.frameWindow, NULLHANDLE);
        ::TearDown();
        started_ = false;
    }
    DosSetExecLimits(nullptr);
}

// Runs `action` once the main loop runs with the main window up.
void WhenRunning(std::function<void()> action)
{
    // Looks again every 10 ms until the window is visible, setting a new timer each time. The
    // action is captured by value, as the caller's copy may be gone when the timer fires.
    pmtest::After(10, [action] {
        if (appState.frameWindow != NULLHANDLE && WinIsWindowVisible(appState.frameWindow))
            action();
        else
            WhenRunning(action);
    });
}

TEST_F(Shell, QuitThroughTheMenuEndsWithStatusOneAndLeavesNoFile)
{
    // The whole program as main() runs it: the user opens the action bar
    // and chooses Quit.
    appState.frameWindow = NULLHANDLE;
    // This must be set up first, since RunTallivar does not return until the program has quit.
    WhenRunning([] { pmtest::ChooseMenuItem(appState.frameWindow, CMD_QUIT); });
    EXPECT_EQ(RunTallivar(), 1);
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        left.push_back(entry.path().filename().string());
    // The folder bin comes from the fixture. Anything else would be a file the program left
    // behind.
    EXPECT_EQ(left, std::vector<std::string>{"bin"});
}

TEST_F(Shell, CloseOfTheFrameQuitsToo)
{
    // WhenRunning takes any handle other than NULLHANDLE for a window to look at, so one left from
    // an earlier test is cleared first.
    appState.frameWindow = NULLHANDLE;
    WhenRunning([] { WinPostMsg(appState.frameWindow, WM_CLOSE, nullptr, nullptr); });
    EXPECT_EQ(RunTallivar(), 1);
}

} // namespace
