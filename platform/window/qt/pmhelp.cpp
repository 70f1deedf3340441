// The help window on Qt: one top-level window per help instance with the
// panel as rich text, links between panels, and Back, Contents and Close
// buttons (Escape closes it too). The help manager (pmhelpmanager.cpp)
// makes it on the instance's first panel and keeps it (hidden when closed)
// until the instance is destroyed. When it closes, the focus goes back to
// the window that had it when help was asked for. Also here: the help
// manager's file access and folders on this backend.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/system/cp437.h"
#include "platform/window/pm.h"
#include "platform/window/pmhelplib.h"
#include "platform/window/pmhelpmanager.h"
#include "platform/window/qt/pmcore.h"

namespace
{

// The window that shows panels of one library.
class HelpWidget : public QWidget
{
  public:
    HelpWidget(std::shared_ptr<const HelpLibrary> library, const QString &title) : library(std::move(library))
    {
        setObjectName(QStringLiteral("helpWindow"));
        setWindowTitle(title);
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("helpText"));
        browser->setOpenLinks(false);
        backButton = new QPushButton(QStringLiteral("&Back"), this);
        auto *contentsButton = new QPushButton(QStringLiteral("C&ontents"), this);
        auto *closeButton = new QPushButton(QStringLiteral("&Close"), this);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(backButton);
        buttons->addWidget(contentsButton);
        buttons->addStretch();
        buttons->addWidget(closeButton);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(browser);
        layout->addLayout(buttons);

        QObject::connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
            bool ok = false;
            uint id = url.path().toUInt(&ok);
            if (url.scheme() == QLatin1String("panel") && ok && id <= 0xFFFF)
                Show(static_cast<USHORT>(id), true);
        });
        QObject::connect(backButton, &QPushButton::clicked, this, [this] {
            if (history.size() > 1) {
                history.pop_back();
                Show(history.back(), false);
            }
        });
        QObject::connect(contentsButton, &QPushButton::clicked, this, [this] { Show(1, true); });
        QObject::connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    }

    // Shows panel `id`; false when the library lacks it.
    bool Show(USHORT id, bool remember)
    {
        const HelpPanel *panel = FindHelpPanel(*library, id);
        if (!panel)
            return false;
        browser->setHtml(QString::fromStdString(HelpPanelHtml(*library, *panel)));
        // A screen reader names the text by its panel's title.
        browser->setAccessibleName(QString::fromStdString(panel->title));
        if (remember && (history.empty() || history.back() != id))
            history.push_back(id);
        backButton->setEnabled(history.size() > 1);
        return true;
    }

    // Shows the window; the window active before it gets the focus back
    // when it closes.
    void Open()
    {
        QWidget *active = QApplication::activeWindow();
        if (!isVisible() && active != this)
            previous = active;
        show();
        raise();
        activateWindow();
    }

  protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        hide();
        pm::ReturnFocus(previous, nullptr);
    }
    // Escape closes help as it closes a dialog.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            close();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    // Shared with the instance: the window may outlive it until Qt deletes it.
    std::shared_ptr<const HelpLibrary> library;
    QTextBrowser *browser;
    QPushButton *backButton;
    std::vector<USHORT> history;
    QPointer<QWidget> previous;
};

// The help window as the help manager holds it: closed and deleted with
// its instance.
class QtHelpWindow : public pm::HelpWindow
{
  public:
    explicit QtHelpWindow(HelpWidget *window) : window(window) {}
    ~QtHelpWindow() override
    {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    void Display(USHORT id) override
    {
        if (!window)
            return;
        window->Show(id, true);
        window->Open();
    }

  private:
    QPointer<HelpWidget> window;
};

} // namespace

std::unique_ptr<pm::HelpWindow> pm::MakeHelpWindow(std::shared_ptr<const HelpLibrary> library,
                                                   const std::string &title, const RECTL &coverPage)
{
    auto *window = new HelpWidget(std::move(library), QString::fromStdString(Cp437ToUtf8(title)));
    QScreen *screen = QGuiApplication::primaryScreen();
    QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    HelpRect place = HelpWindowPlace(
        coverPage, HelpRect{available.x(), available.y(), available.width(), available.height()},
        DEFAULT_HELP_WIDTH, DEFAULT_HELP_HEIGHT);
    window->setGeometry(place.x, place.y, place.cx, place.cy);
    return std::make_unique<QtHelpWindow>(window);
}

bool pm::HelpFileExists(const std::string &path)
{
    return QFile::exists(QString::fromLocal8Bit(path));
}

bool pm::ReadHelpFile(const std::string &path, std::string &bytes)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll().toStdString();
    return true;
}

bool pm::IsAbsoluteHelpPath(const std::string &name)
{
    return QDir::isAbsolutePath(QString::fromLocal8Bit(name));
}

void pm::WarnHelpLibrary(const std::string &path, const std::string &error)
{
    qWarning("Help library %s: %s", path.c_str(), error.c_str());
}

std::vector<std::string> pm::DefaultHelpLibraryFolders()
{
    std::vector<std::string> folders = {QDir::currentPath().toStdString()};
    if (QCoreApplication::instance()) {
        QString programDir = QCoreApplication::applicationDirPath();
        folders.push_back(programDir.toStdString());
        // An installed program finds its data beside its bin/ directory,
        // wherever the tree was installed.
        folders.push_back(QDir::cleanPath(programDir + "/../share/tallivar").toStdString());
    }
    folders.push_back(TALLIVAR_DATADIR);
    return folders;
}
