// Pictures of the program's windows: the main window and every dialog
// template of the resource catalogue, rendered offscreen into PNG files.
//
//     tallivar_screenshots OUTDIR
//
// writes OUTDIR/main.png and OUTDIR/dialog-<id>.png at the screen's scale
// (QT_SCALE_FACTOR=2 gives pictures at twice the size; tools/screenshots
// makes both). List boxes get a few sample lines so that their fonts show.
// Runs in a fresh temporary directory, so no data file is read or touched.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appstate.h"
#include "app/startup.h"
#include "platform/pm.h"
#include "platform/pmres.h"
#include "platform/testdriver.h"
#include "resources/catalogue.h"

namespace
{

const DlgTemplate *shown = nullptr;

const char *const sampleNames[] = {"Ann Lee", "John Smith", "Pebble Beach Golf Links"};
const char *const sampleLines[] = {
    "95/06/14 -  4  5  3  4  4  5  3  4  4  5  4  3  4  5  4  3  4  5 =  73 - A Golfer             - "
    "Lakeside            ",
    "95/05/02 -  5  5  4  4  6  5  3  5  4  5  4  4  4  6  4  3  5  5 =  81 - A Golfer             - Pine "
    "Valley         ",
    "94/09/30 -  4  4  3  5  4  4  3  4  5  4  4  3  5  4  4  3  4  5 =  72 - John Smith           - "
    "Lakeside            ",
};

MRESULT SampleDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG && shown) {
        for (std::size_t i = 0; i < shown->count; ++i) {
            const DlgItemTemplate &item = shown->items[i];
            if (std::strcmp(item.windowClass, WC_LISTBOX) != 0)
                continue;
            bool rounds = item.fontNameSize != nullptr;
            for (const char *text : rounds ? sampleLines : sampleNames)
                WinSendDlgItemMsg(
                    dialog, item.id, LM_INSERTITEM,
                    MPFROMSHORT(static_cast<USHORT>(rounds ? LIT_SORTDESCENDING : LIT_SORTASCENDING)),
                    MPFROMP(text));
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
