// The help manager: help instances over the program's help library.
//
// A help instance is an object window (no face of its own) whose procedure
// answers HM_DISPLAY_HELP and HM_SET_COVERPAGE_SIZE. Its data, kept here by
// its handle, holds the parsed help library, the help table
// read from the program's resources, the cover-page rectangle and the frame
// it is associated with. Panels are shown in one help window per instance:
// a top-level window with the panel as rich text, links between panels,
// and Back, Contents and Close buttons (Escape closes it too). The window is made on the first
// panel and kept (hidden when closed) until the instance is destroyed. When
// it closes, the focus goes back to the window that had it when help was
// asked for.
//
// F1 in a frame, or in a dialog owned by it, reaches the key handler this
// file gives the window layer (pmhooks.h); the instance associated with
// that frame shows the panel its help table names for the focused control,
// or else the window's extended help panel.
#include "platform/window/pmhelp.h"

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

#include <algorithm>
#include <map>
#include <memory>

#include "platform/system/cp437.h"
#include "platform/window/pm.h"
#include "platform/window/pmhelplib.h"
#include "platform/window/pmres.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmframe.h"

namespace
{

// The help window's size when nothing limits it, in logical pixels.
constexpr int DEFAULT_HELP_WIDTH = 640;
constexpr int DEFAULT_HELP_HEIGHT = 480;
// A help table reference in resource form carries this in its high word.
constexpr USHORT RESOURCE_REFERENCE = 0xFFFF;

const std::vector<std::string> *testFolders = nullptr;

// The window that shows panels of one library.
class HelpWindow : public QWidget
{
  public:
    HelpWindow(std::shared_ptr<const HelpLibrary> library, const QString &title) : library(std::move(library))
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

struct HelpInstance {
    std::shared_ptr<HelpLibrary> library = std::make_shared<HelpLibrary>();
    QString title;
    const HelpTableTemplate *helpTable = nullptr;
    RECTL coverPage{0, 0, 0, 0};
    HWND associated = NULLHANDLE;
    QPointer<HelpWindow> window;

    ~HelpInstance()
    {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
};

// The live help instances by handle.
std::map<HWND, std::unique_ptr<HelpInstance>> &Instances()
{
    static std::map<HWND, std::unique_ptr<HelpInstance>> instances;
    return instances;
}

HelpInstance *InstanceOf(HWND hwnd)
{
    auto it = Instances().find(hwnd);
    return it == Instances().end() ? nullptr : it->second.get();
}

// Where the help window goes: its default size, no bigger than the cover
// page (when one was set) or the screen, centred on the cover page.
QRect HelpWindowGeometry(const HelpInstance &instance)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect area = available;
    const RECTL &cover = instance.coverPage;
    if (cover.xRight > cover.xLeft && cover.yTop > cover.yBottom) {
        int screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // The cover page is in the platform's coordinates (origin lower left).
        area = QRect(cover.xLeft, screenHeight - cover.yTop, cover.xRight - cover.xLeft,
                     cover.yTop - cover.yBottom)
                   .intersected(available);
        if (area.isEmpty())
            area = available;
    }
    QSize size(std::min(DEFAULT_HELP_WIDTH, area.width()), std::min(DEFAULT_HELP_HEIGHT, area.height()));
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

ULONG DisplayPanel(HelpInstance &instance, USHORT id)
{
    if (!FindHelpPanel(*instance.library, id))
        return HMERR_NO_PANEL;
    if (!instance.window) {
        instance.window = new HelpWindow(instance.library, instance.title);
        instance.window->setGeometry(HelpWindowGeometry(instance));
    }
    instance.window->Show(id, true);
    instance.window->Open();
    return 0;
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HelpInstance *instance = InstanceOf(hwnd);
    if (!instance)
        return MRFROMLONG(0);
    switch (msg) {
    case HM_DISPLAY_HELP:
        // Only panels named by their number are known to this help manager.
        if (LONGFROMMP(mp2) != HM_RESOURCEID)
            return MRFROMLONG(HMERR_NO_PANEL);
        return MRFROMLONG(DisplayPanel(*instance, SHORT1FROMMP(mp1)));
    case HM_SET_COVERPAGE_SIZE:
        if (const RECTL *rect = static_cast<const RECTL *>(PVOIDFROMMP(mp1)))
            instance->coverPage = *rect;
        return MRFROMLONG(0);
    default:
        return MRFROMLONG(0);
    }
}

// Reads the library `name` from the first folder that has it.
ULONG ReadHelpLibrary(const char *name, HelpLibrary &library)
{
    QString fileName = QString::fromLocal8Bit(name);
    QString found;
    if (QDir::isAbsolutePath(fileName)) {
        if (QFile::exists(fileName))
            found = fileName;
    } else {
        for (const std::string &folder : HelpLibraryFolders()) {
            QString candidate = QDir(QString::fromStdString(folder)).filePath(fileName);
            if (QFile::exists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.isEmpty())
        return HMERR_NO_HELP_LIBRARY;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return HMERR_BAD_HELP_LIBRARY;
    std::string error;
    if (!ParseHelpLibrary(file.readAll().toStdString(), library, error)) {
        qWarning("Help library %s: %s", qPrintable(found), error.c_str());
        return HMERR_BAD_HELP_LIBRARY;
    }
    return 0;
}

// The help table an HELPINIT names: only the resource-identifier form.
const HelpTableTemplate *HelpTableOf(PHELPTABLE table)
{
    ULONG reference = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(table));
    if (HIUSHORT(reference) != RESOURCE_REFERENCE)
        return nullptr;
    return WinFindHelpTable(LOUSHORT(reference));
}

// The panel F1 shows in window `active` with `focus` focused: the help
// table's entry for the window's id (else its first entry), then that
// entry's subtable item for the focused control, else the entry's extended
// help panel. 0 when the table gives none.
//
// Table: entries of 4 words (window id, subtable id, 0xFFFF, extended help
// panel) ending with a window id 0. Subtable: a word giving the words per
// item, then items whose first two words are (item id, panel), ending with
// an item id 0.
USHORT PanelForKey(const HelpTableTemplate &table, USHORT windowId, USHORT focusId)
{
    const USHORT *entry = nullptr;
    for (std::size_t at = 0; at + 4 <= table.count && table.words[at] != 0; at += 4)
        if (!entry || table.words[at] == windowId)
            entry = &table.words[at];
    if (!entry)
        return 0;
    if (entry[2] == RESOURCE_REFERENCE && focusId != 0)
        if (const HelpTableTemplate *sub = WinFindHelpTable(entry[1]); sub && sub->count > 0) {
            std::size_t step = sub->words[0];
            for (std::size_t at = 1; step >= 2 && at + 2 <= sub->count && sub->words[at] != 0; at += step)
                if (sub->words[at] == focusId)
                    return sub->words[at + 1];
        }
    return entry[3];
}

// Whether window `hwnd` is `frame` or lies in or is owned by it.
bool BelongsTo(HWND hwnd, HWND frame)
{
    for (int depth = 0; hwnd != NULLHANDLE && depth < 64; ++depth) {
        if (hwnd == frame)
            return true;
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        hwnd = owner != NULLHANDLE ? owner : WinQueryWindow(hwnd, QW_PARENT);
    }
    return false;
}

// F1 in frame or dialog `active`: the panel its help table gives.
void ShowHelpForKey(HWND active)
{
    for (auto &[hwnd, instance] : Instances()) {
        if (instance->associated == NULLHANDLE || !BelongsTo(active, instance->associated))
            continue;
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        USHORT focusId = BelongsTo(focus, active) ? WinQueryWindowUShort(focus, QWS_ID) : 0;
        USHORT panel = PanelForKey(*instance->helpTable, WinQueryWindowUShort(active, QWS_ID), focusId);
        if (panel != 0)
            WinSendMsg(hwnd, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMLONG(HM_RESOURCEID));
        return;
    }
}

} // namespace

std::vector<std::string> HelpLibraryFolders()
{
    if (testFolders)
        return *testFolders;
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

void SetHelpLibraryFoldersForTests(const std::vector<std::string> *folders)
{
    testFolders = folders;
}

HWND WinCreateHelpInstance(HAB, PHELPINIT init)
{
    if (!init)
        return NULLHANDLE;
    init->ulReturnCode = 0;
    if (!init->pszHelpLibraryName) {
        init->ulReturnCode = HMERR_BAD_ARGUMENTS;
        return NULLHANDLE;
    }
    auto instance = std::make_unique<HelpInstance>();
    instance->helpTable = HelpTableOf(init->phtHelpTable);
    if (!instance->helpTable) {
        init->ulReturnCode = HMERR_NO_HELP_TABLE;
        return NULLHANDLE;
    }
    if (ULONG rc = ReadHelpLibrary(init->pszHelpLibraryName, *instance->library); rc != 0) {
        init->ulReturnCode = rc;
        return NULLHANDLE;
    }
    instance->title =
        QString::fromStdString(Cp437ToUtf8(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : ""));

    HWND hwnd = PmCreateObjectWindow(HelpInstanceProc, 0);
    if (hwnd == NULLHANDLE) {
        init->ulReturnCode = HMERR_BAD_ARGUMENTS;
        return NULLHANDLE;
    }
    Instances()[hwnd] = std::move(instance);
    PmSetHelpKeyHandler(ShowHelpForKey);
    return hwnd;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    HelpInstance *instance = InstanceOf(hwndHelpInstance);
    if (!instance || (hwndApp != NULLHANDLE && !WinIsWindow(NULLHANDLE, hwndApp)))
        return FALSE;
    // A frame has one help instance: a new association replaces an old one.
    if (hwndApp != NULLHANDLE)
        for (auto &[hwnd, other] : Instances())
            if (other->associated == hwndApp)
                other->associated = NULLHANDLE;
    instance->associated = hwndApp;
    return TRUE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    auto &instances = Instances();
    auto it = instances.find(hwndHelpInstance);
    if (it == instances.end())
        return FALSE;
    instances.erase(it); // closes the help window
    if (instances.empty())
        PmSetHelpKeyHandler(nullptr);
    WinDestroyWindow(hwndHelpInstance);
    return TRUE;
}
