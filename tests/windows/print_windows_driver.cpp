// The program's side of the Windows printing test, run under Wine by
// print_windows_test.sh: the report written and handed to the command
// processor's print as the Print menu does, without the window layer.
//
//   print_windows_driver print        writes the log of eight rounds and
//                                     prints its All Data report: it must
//                                     print, and PRINT.DAT must be gone
//   print_windows_driver fail LIMIT   the same where it cannot print: writes
//                                     the message the user would see, with
//                                     the print limit set to LIMIT ms
//   print_windows_driver check TEXT   checks TEXT, the printout's PDF as
//                                     text, against the log
//   print_windows_driver log          writes the log only, for the real
//                                     program to print (program_windows_test.sh)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/dos.h"
#include "reports/printcommand.h"
#include "reports/report.h"
#include "tests/printing/printlog.h"
#include "tests/support/tempdir.h"

namespace
{

// Writes the log and its report and runs the print command: the message
// for the user ("" when it printed), or null when the report could not be
// made or PRINT.DAT was left behind.
const char *PrintReport(std::string *message)
{
    if (!printtest::WriteLog())
        return "cannot write the log";
    const ReportFileResult report = WriteReportFile(ReportKind::AllData, ReportChoice{});
    if (report.rc != NO_ERROR || report.rounds != printtest::ROUNDS)
        return "cannot write the report";
    *message = RunPrintCommand();
    if (DosQueryPathInfo(PRINT_FILE, FIL_STANDARD, nullptr, 0) == NO_ERROR)
        return "PRINT.DAT was left behind";
    return nullptr;
}

// Each run of blanks as one blank: pdftotext reads the fixed-pitch printout
// back that way.
std::string BlanksCollapsed(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string message;
    if (mode == "print" && argc == 2) {
        if (const char *problem = PrintReport(&message)) {
            std::fprintf(stderr, "%s\n", problem);
            return 1;
        }
        if (!message.empty())
            std::fprintf(stderr, "the program said: %s\n", message.c_str());
        return message.empty() ? 0 : 1;
    }
    if (mode == "fail" && argc == 3) {
        const EXECLIMITS limits = {static_cast<ULONG>(std::atol(argv[2])), EXEC_STANDARD_LIMITS.playMarginMs,
                                   EXEC_STANDARD_LIMITS.playLimitMs};
        DosSetExecLimits(&limits);
        if (const char *problem = PrintReport(&message)) {
            std::fprintf(stderr, "%s\n", problem);
            return 1;
        }
        std::printf("%s\n", message.c_str());
        return message.empty() ? 1 : 0;
    }
    if (mode == "log" && argc == 2)
        return printtest::WriteLog() ? 0 : 1;
    if (mode == "check" && argc == 3)
        return printtest::CheckPrintout(BlanksCollapsed(testsupport::ReadFile(argv[2])), true);
    std::fprintf(stderr, "usage: %s print | fail LIMIT-MS | check REPORT.txt | log\n", argv[0]);
    return 2;
}
