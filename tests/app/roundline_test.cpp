// The round line fits its list: in every Rounds List and Round Selection
// variant, at the screen widths that pick it, a whole 116-character round
// line shows without horizontal scrolling, in a readable monospace font
// that grows with the variant, in a dialog that fits the screen. CTest
// runs this at the normal scale and at twice the scale.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/testdriver/testdriver.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "tests/app/shellfixture.h"

namespace
{

using shelltest::Shell;

// Names of 20 characters, the width the line gives them.
constexpr char longGolfer[] = "Alexandra Whitcombes";
constexpr char longCourse[] = "Royal Pinehurst Lake";

// Thirty rounds with names that fill their columns (a line of 116
// characters), so the list also needs its vertical scroll bar.
std::string WriteLongRounds()
{
    std::string rounds, line;
    for (int day = 1; day <= 30; ++day) {
        RoundRecord round{};
        PutRoundGolfer(round, longGolfer);
        PutRoundCourse(round, longCourse);
        std::snprintf(round.date, sizeof round.date, "95/06/%02d", day);
        for (auto &cell : round.score)
            std::snprintf(cell, sizeof cell, "%d", 4 + day % 3);
        rounds.append(reinterpret_cast<const char *>(&round), sizeof round);
        line = FormatRoundLine(round);
    }
    testsupport::WriteFile(ROUNDS_FILE, rounds);
    return line;
}

struct Seen {
    ULONG id = 0;
    int pixels = 0;
};

TEST_F(Shell, RoundLinesFitTheirListsAtEveryScreenWidth)
{
    const std::string line = WriteLongRounds();
    ASSERT_EQ(line.size(), 116u);
    const struct {
        LONG width, height;
        ULONG list, selection;
    } screens[] = {{640, 480, 502, 503},  {799, 600, 502, 503},  {800, 600, 505, 507},
                   {1023, 768, 505, 507}, {1024, 768, 508, 509}, {1920, 1080, 508, 509}};
    std::map<ULONG, int> pixelsOf;
    for (const auto &s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + " pels wide");
        if (started_)
            ::TearDown();
        started_ = false;
        pmtest::SetScreenSize(s.width, s.height);
        Start();
        SetChosenGolfer(longGolfer);
        SetChosenCourse(longCourse);
        for (USHORT command : {CMD_ROUNDS_LIST, CMD_ROUNDS_DELETE}) {
            Seen seen;
            pmtest::OnNextDialog([&](HWND dialog) {
                seen.id = WinQueryWindowUShort(dialog, QWS_ID);
                const ULONG listId = command == CMD_ROUNDS_LIST ? ID_ROUNDS_LIST : ID_ROUND_SELECTION_LIST;
                const HWND list = WinWindowFromID(dialog, listId);
                ASSERT_NE(list, NULLHANDLE);
                pmtest::Flush();
                const pmtest::ListLook view = pmtest::LookOfList(list);
                EXPECT_EQ(pmtest::ItemCount(dialog, listId), 30);
                EXPECT_LE(pmtest::WindowWidth(dialog), s.width) << "the dialog is wider than the screen";
                EXPECT_TRUE(view.verticalScrollBar);
                EXPECT_EQ(view.horizontalScrollRange, 0) << "the line needs scrolling";
                EXPECT_LE(pmtest::TextWidth(list, line), view.textWidth);
                EXPECT_TRUE(view.fixedPitch) << view.fontFamily;
                EXPECT_GE(view.fontPixels, 8) << "too small to read";
                seen.pixels = view.fontPixels;
                pmtest::Key(dialog, pmtest::KeyName::Escape);
            });
            WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(command),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
            pmtest::Flush();
            EXPECT_EQ(seen.id, command == CMD_ROUNDS_LIST ? s.list : s.selection);
            pixelsOf[seen.id] = seen.pixels;
        }
    }
    EXPECT_LT(pixelsOf[502], pixelsOf[505]);
    EXPECT_LT(pixelsOf[505], pixelsOf[508]);
    EXPECT_LT(pixelsOf[503], pixelsOf[507]);
    EXPECT_LT(pixelsOf[507], pixelsOf[509]);
}

} // namespace
