// The test driver's Qt part for what only a window's pixels tell (fonts,
// scroll bars, the ink of a menu item), for starting the window system in a
// test program, and for timers: the tests above the platform ask these
// through testdriver.h and never see a widget.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "platform/testdriver/qt/driverinternal.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmmenu.h"

namespace pmtest
{

// Measures live Qt widgets and returns plain values, so a test can check looks without touching
// the toolkit. Handles are turned into widgets through pm::WidgetOf, menus are taken from the
// active popup, and the help window is found by its object name. A missing widget gives a default
// result or no action instead of a failure. A Session has to exist before the rest is used, since
// widgets need a QApplication.
struct Session::Toolkit {
    std::unique_ptr<QApplication> app;
};

Session::Session(int &argc, char **argv) : toolkit_(std::make_unique<Toolkit>())
{
    // Must come before the QApplication is made, which picks its platform plugin while it is
    // constructed. A value already in the environment wins, so a test can be run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With an application already running, app stays null and this session neither makes nor
    // destroys one.
    if (!QCoreApplication::instance())
        toolkit_->app = std::make_unique<QApplication>(argc, argv);
    InstallHooks();
}

Session::~Session() = default;

ListLook LookOfList(HWND list)
{
    ListLook look;
    auto *view = qobject_cast<QAbstractItemView *>(pm::WidgetOf(list));
    if (!view)
        return look;
    // QFontInfo describes the font really in use, which can differ from the one the view asked
    // for.
    const QFontInfo font(view->font());
    look.fontPixels = font.pixelSize();
    look.fixedPitch = font.fixedPitch();
    look.fontFamily = font.family().toStdString();
    // The viewport leaves out the frame and any visible scroll bar, so this is the room left for
    // the items.
    look.textWidth = view->viewport()->width();
    look.verticalScrollBar = view->verticalScrollBar()->isVisible();
    // 0 means that nothing is cut off sideways.
    look.horizontalScrollRange = view->horizontalScrollBar()->maximum();
    return look;
}

int WindowWidth(HWND window)
{
    QWidget *w = pm::WidgetOf(window);
    return w ? w->width() : 0;
}

double TextWidth(HWND control, const std::string &utf8)
{
    QWidget *w = pm::WidgetOf(control);
    return w ? QFontMetricsF(w->font()).horizontalAdvance(QString::fromStdString(utf8)) : 0.0;
}

bool MenuOpen()
{
    // The cast matters because other popups, such as a combo box's list, can be the active one
    // too.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
}

double MenuTextWidth(const std::string &utf8)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu ? QFontMetricsF(menu->font()).horizontalAdvance(QString::fromStdString(utf8)) : 0.0;
}

Ink LowestInkOfMenuItem(HWND window, USHORT id)
{
    // Ink: far from the colour at the box's right end on that row; the
    // menu's frame, at both ends, left out.
    Ink ink;
    auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    HWND holder = NULLHANDLE;
    QMenu *container = nullptr;
    QAction *action =
        open && pm::LocateMenuItem(window, id, holder) ? pm::ActionOfItem(holder, id, &container) : nullptr;
    // An item in a menu other than the open popup has no pixels to read, so it counts as not
    // found.
    if (!action || container != open)
        return ink;
    ink.found = true;
    const QImage image = open->grab().toImage();
    const QRect rect = open->actionGeometry(action);
    // Goes from the bottom row upwards and ends after the first row with ink. An item without ink
    // is still found, but its row stays negative.
    for (int y = rect.bottom(); y >= rect.top() && ink.row < 0; --y) {
        const QRgb background = image.pixel(rect.right() - 3, y);
        for (int x = rect.left() + 3; x < rect.right() - 3; ++x) {
            const QRgb p = image.pixel(x, y);
            // Compares grey levels: against a background of 240, a pixel of 176 differs by 64 and
            // is ink, while 177 differs by 63 and is skipped.
            if (std::abs(qGray(p) - qGray(background)) < 64)
                continue;
            if (ink.row < 0) {
                // The row counts from the item's top, while left and right are columns of the
                // whole menu image. With the top at 40, ink at y 55 gives row 15.
                ink.row = y - rect.top();
                ink.left = x;
            }
            ink.right = x;
        }
    }
    return ink;
}

ToolkitObjects LiveToolkitObjects()
{
    return ToolkitObjects{static_cast<std::size_t>(QApplication::allWidgets().size()),
                          static_cast<std::size_t>(QGuiApplication::allWindows().size())};
}

Picture ReadPicture(const unsigned char *bytes, std::size_t size, const char *format)
{
    Picture picture;
    // A null format lets Qt work out the type from the data itself.
    const QImage image = QImage::fromData(bytes, static_cast<int>(size), format);
    if (image.isNull())
        return picture;
    picture.read = true;
    picture.width = image.width();
    picture.height = image.height();
    picture.depth = image.depth();
    picture.alpha = image.hasAlphaChannel();
    // Only indexed images have a colour table; for others the palette stays empty.
    for (QRgb c : image.colorTable())
        picture.palette.push_back(c);
    // Stored row by row from the top, so pixel (x, y) is at y * width + x: in a picture 4 wide,
    // (1, 2) is entry 9.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            picture.pixels.push_back(image.pixel(x, y));
    return picture;
}

namespace
{
QWidget *HelpWidget()
{
    // Hidden top-level widgets are listed too, so a help window that is closed but not deleted is
    // still found; HelpWindow reports its visibility separately.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("helpWindow"))
            return w;
    return nullptr;
}

QTextBrowser *HelpText()
{
    QWidget *window = HelpWidget();
    return window ? window->findChild<QTextBrowser *>(QStringLiteral("helpText")) : nullptr;
}

QPushButton *HelpBack()
{
    QWidget *window = HelpWidget();
    if (window)
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->text().remove('&') == QLatin1String("Back"))
                return b;
    return nullptr;
}
} // namespace

HelpView HelpWindow()
{
    HelpView view;
    QWidget *window = HelpWidget();
    if (!window)
        return view;
    view.exists = true;
    view.visible = window->isVisible();
    view.title = window->windowTitle().toStdString();
    if (QTextBrowser *text = HelpText())
        view.text = text->toPlainText().toStdString();
    view.width = window->width();
    view.height = window->height();
    QPushButton *back = HelpBack();
    view.hasBack = back != nullptr;
    view.backEnabled = back && back->isEnabled();
    return view;
}

void KeyInHelp(KeyName key)
{
    QTextBrowser *text = HelpText();
    // Focus moves only when another widget of the help window holds it. With no help text,
    // SendNamedKey gets null and does nothing.
    if (text && text->window()->focusWidget() != text)
        text->setFocus();
    SendNamedKey(text, key);
}

void ClickHelpBack()
{
    if (QPushButton *back = HelpBack())
        QTest::mouseClick(back, Qt::LeftButton);
}

void DeleteEndedWindows()
{
    // Runs the pending deleteLater() deletions of all objects now instead of waiting for the event
    // loop, so that LiveToolkitObjects no longer counts those widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void After(int milliseconds, std::function<void()> action)
{
    // Returns at once; the action runs from the event loop, including the nested loop of a modal
    // dialog, so it can act while one is open.
    QTimer::singleShot(milliseconds, std::move(action));
}

} // namespace pmtest
