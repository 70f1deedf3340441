// The print commands. WriteReport writes PRINT.DAT under the wait pointer
// (reports/report.cpp) and spools it; a report that cannot be written, or
// whose data files cannot be read, is reported in the file-error box.
//
// Spooling runs the print command (reports/printcommand.h) under the wait
// pointer, with the main window still painted and taking no input
// meanwhile, and shows why it did not print in a message box.
#include "reports/spool.h"

#include <string>

#include "platform/window/pm.h"
#include "reports/printcommand.h"
#include "reports/report.h"
#include "state/appstate.h"
#include "state/dialogs.h"

void SpoolReport()
{
    ShowWaitPointer();
    const std::string failure = RunPrintCommand();
    ShowArrowPointer();
    if (!failure.empty()) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        WinMessageBox(HWND_DESKTOP, appState.frameWindow, failure.c_str(), "Print", 0, MB_OK | MB_ERROR);
    }
}

void WriteReport(ReportKind kind, const char *selectedLine)
{
    ShowWaitPointer();
    ReportFileResult result = WriteReportFile(kind, selectedLine);
    ShowArrowPointer();
    if (result.read.Failed()) {
        ShowReadError(appState.frameWindow, result.read);
        return;
    }
    if (result.rc != NO_ERROR) {
        ShowFileError(appState.frameWindow, "The report could not be written to", PRINT_FILE, result.rc);
        return;
    }
    if (result.printed || kind == ReportKind::AllData)
        SpoolReport();
}
