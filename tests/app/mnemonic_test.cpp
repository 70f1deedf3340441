// The "&" mnemonic of Print > "Choosen Golfer ~& Course": chosen with the
// keyboard through the real action bar, and underlined as the other items'
// mnemonics are.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/app/shellfixture.h"

namespace
{

using shelltest::Shell;

TEST_F(Shell, AmpersandIsUnderlinedInPrintGolferAndCourse)
{
    Start();
    pmtest::AltKey(appState.frameWindow, 'p');
    ASSERT_TRUE(pmtest::MenuOpen()) << "Alt+P opens no pull-down";

    // Its underline: on the row where "Choosen ~Golfer" has the underline of
    // its G, under the "&" alone, as wide as the "&".
    const pmtest::Ink amp = pmtest::LowestInkOfMenuItem(appState.frameWindow, CMD_PRINT_GOLFER_COURSE);
    const pmtest::Ink g = pmtest::LowestInkOfMenuItem(appState.frameWindow, CMD_PRINT_GOLFER);
    ASSERT_TRUE(amp.found && g.found);
    ASSERT_GE(g.row, 0);
    EXPECT_NEAR(g.right - g.left + 1, pmtest::MenuTextWidth("G"), 1.5);
    EXPECT_EQ(amp.row, g.row) << "the \"&\" has no underline on the row of the others";
    const double textStart = g.left - pmtest::MenuTextWidth("Choosen ");
    EXPECT_NEAR(amp.left, textStart + pmtest::MenuTextWidth("Choosen Golfer "), 1.5);
    EXPECT_NEAR(amp.right - amp.left + 1, pmtest::MenuTextWidth("&"), 1.5);
}

TEST_F(Shell, AmpersandChoosesPrintGolferAndCourse)
{
    Start();
    pmtest::AltKey(appState.frameWindow, 'p');
    ASSERT_TRUE(pmtest::MenuOpen()) << "Alt+P opens no pull-down";

    // With nothing chosen, command 604 shows notice 4500.
    std::vector<ULONG> opened;
    pmtest::OnNextDialog([&opened](HWND dialog) {
        opened.push_back(WinQueryWindowUShort(dialog, QWS_ID));
        pmtest::Key(dialog, pmtest::KeyName::Enter);
    });
    EXPECT_TRUE(pmtest::TypeInMenu("&"));
    pmtest::Flush();
    EXPECT_EQ(opened, std::vector<ULONG>{4500});
    EXPECT_FALSE(pmtest::MenuOpen());
}

} // namespace
