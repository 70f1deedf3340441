// The start-up reference: QApplication and a plain QWidget of the main
// window's size, shown, quitting after its first paint; with --text, the
// same with a menu bar and a line of text (any window that shows text has
// Qt build its font database before the first paint, which the empty
// window never needs). Prints "PAINTED <seconds>" on the steady clock when
// the paint is done and the event loop has come back.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

class EmptyWindow : public QWidget
{
  public:
    bool withText = false;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (withText)
            painter.drawText(20, 200, "Golfer not choosen @ Course not choosen");
        if (!painted) {
            painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  private:
    bool painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.withText = argc == 2 && std::strcmp(argv[1], "--text") == 0;
    if (window.withText) {
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new QMenuBar;
        for (const char *title : {"Golfer", "Course", "Rounds", "Print", "Handicap", "Help"})
            bar->addMenu(title)->addAction("Add");
        layout->setMenuBar(bar);
    }
    window.setWindowTitle("Reference");
    window.resize(630, 470); // the main window's size
    window.show();
    app.exec();
    QGuiApplication::sync(); // on X11: the server has drawn what was sent
    const double end =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("PAINTED %.9f\n", end);
    return 0;
}
