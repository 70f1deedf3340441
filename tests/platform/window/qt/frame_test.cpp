// What the Qt widgets of a frame show and do: the title bar's close, minimising
// and restoring, positions measured from the lower left against the widget's
// own, painting grabbed as a picture, and pull-downs opened by F10 and
// Alt+Space as Qt popups.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QWidget>

#include <cstring>

#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmframe.h"
#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

// Closing the widget is a request. The client gets one WM_CLOSE, and the frame stays valid and
// visible, so whether to destroy it is left to the client.
TEST_F(FrameTest, TitleBarCloseOnlyTellsTheClient)
{
    Create();
    pm::WidgetOf(frame)->close();
    pmtest::Flush();
    EXPECT_EQ(ClientGot(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(WinIsWindow(1, frame));
    EXPECT_TRUE(pmtest::IsVisible(frame));
}

// Minimising goes through the system menu and restoring through Qt, as a window manager would do
// it, and both must reach the client. The flush between them lets the first change be reported
// before the second begins.
TEST_F(FrameTest, MinimiseAndRestoreAreReported)
{
    Create();
    pmtest::ChooseMenuItem(frame, SC_MINIMIZE);
    pmtest::Flush();
    pm::WidgetOf(frame)->showNormal();
    pmtest::Flush();
    EXPECT_EQ(ClientGot(WM_MINMAXFRAME),
              (std::vector<std::pair<ULONG, ULONG>>{{SWP_MINIMIZE, 0}, {SWP_RESTORE, 0}}));
    // SC_MINIMIZE is carried out by the frame and must not turn up at the client as a command.
    EXPECT_TRUE(ClientGot(WM_COMMAND).empty());
}

struct PositionCase {
    LONG screenCx, screenCy;
    LONG x, y;
};

class FramePosition : public FrameTest, public ::testing::WithParamInterface<PositionCase>
{
};

// Qt counts y downwards from the top to the widget's upper edge, the window calls upwards from the
// bottom to its lower edge. Hence the conversion screen height - y - window height: on 800 x 600
// with y 65 that is 600 - 65 - 470 = 65.
TEST_P(FramePosition, IsMeasuredFromTheLowerLeft)
{
    const PositionCase &c = GetParam();
    // Set before Create, so that the frame is built on a screen of this size.
    pmtest::SetScreenSize(c.screenCx, c.screenCy);
    Create();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), c.screenCx);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), c.screenCy);
    WinSetWindowPos(frame, HWND_TOP, c.x, c.y, 630, 470, SWP_SIZE | SWP_MOVE);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ(swp.x, c.x);
    EXPECT_EQ(swp.y, c.y);
    EXPECT_EQ(swp.cx, 630);
    EXPECT_EQ(swp.cy, 470);
    QWidget *w = pm::WidgetOf(frame);
    EXPECT_EQ(w->pos(), QPoint(c.x, c.screenCy - c.y - 470));
    RECTL rect{};
    WinQueryWindowRect(frame, &rect);
    EXPECT_EQ(rect.xRight, 630);
    EXPECT_EQ(rect.yTop, 470);
}

// Each frame of 630 x 470 is centred on its screen, which makes the distances above and below
// equal. On the screen 600 wide, x is (600 - 630) / 2 = -15, so a negative position must survive
// the round trip.
INSTANTIATE_TEST_SUITE_P(Screens, FramePosition,
                         ::testing::Values(PositionCase{640, 480, 5, 5}, PositionCase{800, 600, 85, 65},
                                           PositionCase{1024, 768, 197, 149},
                                           PositionCase{600, 480, -15, 5}));

MRESULT PaintingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Shared by all windows of the class, so one such window may exist at a time. It is loaded at
    // WM_CREATE, used by each WM_PAINT and freed at WM_DESTROY.
    static HBITMAP picture = NULLHANDLE;
    switch (msg) {
    case WM_CREATE: {
        HPS ps = WinGetPS(hwnd);
        picture = GpiLoadBitmap(ps, NULLHANDLE, BMP_HALVES, 0, 0);
        WinReleasePS(ps);
        return nullptr;
    }
    case WM_ERASEBACKGROUND:
        // TRUE asks for the background to be filled with the window colour, on which the pixel
        // checks of the test depend.
        return MRFROMLONG(TRUE);
    case WM_PAINT: {
        HPS ps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        GpiSetBackColor(ps, CLR_BACKGROUND);
        // Leaves the pels between the strokes of the letters as they are, instead of filling a box
        // behind the text.
        GpiSetBackMix(ps, BM_LEAVEALONE);
        POINTL origin{0, 0};
        WinDrawBitmap(ps, picture, nullptr, &origin, CLR_NEUTRAL, CLR_BACKGROUND, DBM_NORMAL);
        POINTL at{40, 10};
        const char *text = "WWWW";
        GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(text)), text);
        WinEndPaint(ps);
        return nullptr;
    }
    case WM_DESTROY:
        GpiDeleteBitmap(picture);
        picture = NULLHANDLE;
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

TEST_F(FrameTest, PaintDrawsThePictureAndTextFromTheLowerLeft)
{
    WinRegisterClass(1, "PaintingClient", PaintingClient, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "PaintingClient", "Main", 0, NULLHANDLE, 1,
                               &client);
    // Without SWP_MOVE the two zeros for the position are ignored; the call just sets the size.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 200, 100, SWP_SIZE);
    std::string file = ::testing::TempDir() + "/paint.png";
    ASSERT_TRUE(pmtest::Grab(client, file));
    QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull());
    QPalette palette = QApplication::palette();
    QRgb text = palette.color(QPalette::WindowText).rgb();
    QRgb background = palette.color(QPalette::Window).rgb();
    // Image rows count from the top, so the last row is y = 0 of the presentation space. The
    // picture, 8 high, covers bottom to bottom - 7, and bottom - 8 is the first row above it.
    int bottom = image.height() - 1;
    // Set bits (left half of the 16 x 8 picture) in the text colour, clear
    // bits in the window colour, standing on the bottom edge.
    EXPECT_EQ(image.pixel(3, bottom), text);
    EXPECT_EQ(image.pixel(3, bottom - 7), text);
    EXPECT_EQ(image.pixel(3, bottom - 8), background);
    EXPECT_EQ(image.pixel(12, bottom), background);
    // The text's baseline lies 10 pels above the bottom: ink just above it,
    // none below the descent.
    int ink = 0;
    for (int x = 40; x < 100; ++x)
        for (int y = bottom - 20; y <= bottom - 10; ++y)
            ink += image.pixel(x, y) != background;
    EXPECT_GT(ink, 0);
    // The letter W has no descender, so a row 8 pels below the baseline must be clear in every
    // column. The column is printed on failure.
    for (int x = 40; x < 100; ++x)
        EXPECT_EQ(image.pixel(x, bottom - 2), background) << x;
}

TEST_F(FrameTest, F10OpensTheFirstPullDown)
{
    Create();
    pmtest::Key(frame, pmtest::KeyName::F10);
    QWidget *popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    // An open popup holds the keyboard and mouse, so it is closed before the test goes on; the
    // check above does not stop the test, hence the test for null.
    if (popup)
        popup->close();
    std::vector<ULONG> inits;
    for (const auto &m : ClientGot(WM_INITMENU))
        inits.push_back(m.first);
    EXPECT_EQ(inits, (std::vector<ULONG>{CMD_FILE}));
}

void (*const noHandler)(HWND) = nullptr;
// At namespace scope because the handler is a plain function pointer: a lambda that captures a
// local could not be converted to one.
HWND helpAskedFor = NULLHANDLE;

TEST_F(WindowTest, F1AndAltSpaceInADialog)
{
    PmSetHelpKeyHandler([](HWND top) { helpAskedFor = top; });
    HWND seen = NULLHANDLE;
    bool menuShown = false;
    pmtest::OnNextDialog([&](HWND d) {
        seen = d;
        pmtest::Key(d, pmtest::KeyName::F1);
        pmtest::Key(d, pmtest::KeyName::AltSpace);
        menuShown = QApplication::activePopupWidget() != nullptr;
        // The menu has to go before the click on DID_OK, as a popup would take input meant for the
        // dialog.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        pmtest::Click(d, DID_OK);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    // The handler is not tied to the dialog, so it is replaced here to keep it from answering F1
    // in later tests.
    PmSetHelpKeyHandler(noHandler);
    EXPECT_EQ(helpAskedFor, seen);
    EXPECT_TRUE(menuShown);
}

} // namespace
