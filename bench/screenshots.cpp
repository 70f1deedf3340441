// Pictures of the program's windows: the main window and every dialog
// template of the resource catalogue, rendered offscreen into PNG files.
//
//     tallivar_screenshots OUTDIR
//
// writes OUTDIR/main.png and OUTDIR/dialog-<id>.png at the screen's scale
// (QT_SCALE_FACTOR=2 gives pictures at twice the size; tools/screenshots
// makes both). Each dialog is shown on the screen width that picks it (the
// small round lists at 640 pels, the medium ones at 800, everything else at
// 1024), since dialog units grow with the screen class. Name lists get a
// few names, round lists real round lines with names that fill their
// columns (116 characters), more than the list shows at once. Runs in a
// fresh temporary directory, so no data file is read or touched.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

namespace
{

const DlgTemplate *shown = nullptr;

const char *const sampleNames[] = {"Ann Lee", "John Smith", "Pebble Beach Golf Links"};
// Round lines as the program makes them, the names 20 characters long.
std::vector<std::string> SampleLines()
{
    const char *const golfers[] = {"Alexandra Whitcombes", "John Smith"};
    const char *const courses[] = {"Royal Pinehurst Lake", "Pine Valley"};
    std::vector<std::string> lines;
    for (int i = 0; i < 24; ++i) {
        RoundRecord round{};
        PutRoundGolfer(round, golfers[i % 3 == 0 ? 1 : 0]);
        PutRoundCourse(round, courses[i % 4 == 0 ? 1 : 0]);
        std::snprintf(round.date, sizeof round.date, "95/%02d/%02d", 1 + i / 4, 1 + (i * 7) % 28);
        for (int h = 0; h < 18; ++h)
            std::snprintf(round.score[h], sizeof round.score[h], "%d", 3 + (i + h * 5) % 4);
        lines.push_back(FormatRoundLine(round));
    }
    return lines;
}

// The screen on which the program shows dialog `id`.
QSize ScreenFor(ULONG id)
{
    switch (id) {
    case DLG_ROUNDS_LIST_SMALL:
    case DLG_ROUND_SELECTION_SMALL:
        return QSize(640, 480);
    case DLG_ROUNDS_LIST_MEDIUM:
    case DLG_ROUND_SELECTION_MEDIUM:
        return QSize(800, 600);
    default:
        return QSize(1024, 768);
    }
}

MRESULT SampleDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG && shown) {
        for (std::size_t i = 0; i < shown->count; ++i) {
            const DlgItemTemplate &item = shown->items[i];
            if (std::strcmp(item.windowClass, WC_LISTBOX) != 0)
                continue;
            if (item.fontNameSize == nullptr) {
                for (const char *text : sampleNames)
                    WinSendDlgItemMsg(dialog, item.id, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                                      MPFROMP(text));
                continue;
            }
            for (const std::string &line : SampleLines())
                WinSendDlgItemMsg(dialog, item.id, LM_INSERTITEM,
                                  MPFROMSHORT(static_cast<USHORT>(LIT_SORTDESCENDING)),
                                  MPFROMP(line.c_str()));
        }
        return MRFROMLONG(FALSE);
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    // Offscreen unless told otherwise; the driver answers any message box.
    pmtest::Session session(argc, argv);
    QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "cannot make a working directory\n");
        return 1;
    }
    double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    auto file = [&](const QString &name) { return (outDir + "/" + name).toStdString(); };

    WinSetProgramResources(&ProgramResources());
    pmtest::SetScreenSize(1024, 768);
    if (!StartUp()) {
        std::fprintf(stderr, "the main window cannot be made\n");
        return 1;
    }
    pmtest::SetDialogTimeoutForTests(0);
    pmtest::Flush();
    int failures = 0;
    if (!pmtest::Grab(appState.frameWindow, file("main.png"), scale))
        ++failures;

    const ResourceCatalogue &catalogue = ProgramResources();
    for (std::size_t i = 0; i < catalogue.dialogCount; ++i) {
        shown = &catalogue.dialogs[i];
        QString name = QString("dialog-%1.png").arg(shown->id);
        const QSize screen = ScreenFor(shown->id);
        pmtest::SetScreenSize(screen.width(), screen.height());
        pmtest::OnNextDialog([&](HWND dialog) {
            if (!pmtest::Grab(dialog, file(name), scale))
                ++failures;
            WinDismissDlg(dialog, DID_CANCEL);
        });
        WinDlgBox(HWND_DESKTOP, appState.frameWindow, SampleDialog, NULLHANDLE, shown->id, nullptr);
    }
    TearDown();
    std::printf("%zu dialogs and the main window in %s (scale %g)\n", catalogue.dialogCount,
                outDir.toLocal8Bit().constData(), scale);
    return failures == 0 ? 0 : 1;
}
