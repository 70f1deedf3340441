// The "&" mnemonic of Print > "Choosen Golfer ~& Course": chosen with the
// keyboard through the real action bar, and underlined as the other items'
// mnemonics are.
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include "app/state/appstate.h"
#include "platform/testdriver/testdriver.h"
#include "tests/app/shellfixture.h"

namespace
{

using shelltest::Shell;

// The lowest row of ink in `rect` of `image` (ink: far from the colour at
// the rect's right end on that row; the menu's frame, at both ends, left
// out), relative to the rect's top, and the horizontal extent of the ink
// on that row.
struct LowestInk {
    int row = -1;
    int left = 0, right = 0;
};

LowestInk FindLowestInk(const QImage &image, const QRect &rect)
{
    LowestInk ink;
    for (int y = rect.bottom(); y >= rect.top() && ink.row < 0; --y) {
        const QRgb background = image.pixel(rect.right() - 3, y);
        for (int x = rect.left() + 3; x < rect.right() - 3; ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) < 64)
                continue;
            if (ink.row < 0) {
                ink.row = y - rect.top();
                ink.left = x;
            }
            ink.right = x;
        }
    }
    return ink;
}

QAction *ActionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST_F(Shell, AmpersandIsTheMnemonicOfPrintGolferAndCourse)
{
    Start();
    pmtest::AltKey(appState.frameWindow, 'p');
    auto *print = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(print, nullptr) << "Alt+P opens no pull-down";

    // Its underline: on the row where "Choosen ~Golfer" has the underline of
    // its G, under the "&" alone, as wide as the "&".
    QAction *golferAndCourse = ActionNamed(print, "Choosen Golfer && Course");
    QAction *golfer = ActionNamed(print, "Choosen &Golfer");
    ASSERT_TRUE(golferAndCourse && golfer);
    const QImage image = print->grab().toImage();
    const LowestInk g = FindLowestInk(image, print->actionGeometry(golfer));
    const LowestInk amp = FindLowestInk(image, print->actionGeometry(golferAndCourse));
    const QFontMetricsF metrics(print->font());
    ASSERT_GE(g.row, 0);
    EXPECT_NEAR(g.right - g.left + 1, metrics.horizontalAdvance('G'), 1.5);
    EXPECT_EQ(amp.row, g.row) << "the \"&\" has no underline on the row of the others";
    const double textStart = g.left - metrics.horizontalAdvance("Choosen ");
    EXPECT_NEAR(amp.left, textStart + metrics.horizontalAdvance("Choosen Golfer "), 1.5);
    EXPECT_NEAR(amp.right - amp.left + 1, metrics.horizontalAdvance('&'), 1.5);

    // The key: with nothing chosen, command 604 shows notice 4500.
    std::vector<ULONG> opened;
    pmtest::OnNextDialog([&opened](HWND dialog) {
        opened.push_back(WinQueryWindowUShort(dialog, QWS_ID));
        pmtest::Key(dialog, pmtest::KeyName::Enter);
    });
    EXPECT_TRUE(pmtest::TypeInMenu("&"));
    pmtest::Flush();
    EXPECT_EQ(opened, std::vector<ULONG>{4500});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
