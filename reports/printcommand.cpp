// The print command: PRINT.DAT goes to the command processor's print,
// which hands the text to the system spooler and ends; the file is deleted
// afterwards whatever happened. The command is waited for a minute at most
// (a print program that never returns is stopped). The command line names
// the file in lower case; the command processor finds PRINT.DAT under that
// name.
#include "reports/printcommand.h"

#include <cstdio>
#include <cstring>

#include "platform/system/dos.h"
#include "reports/report.h"

namespace
{

constexpr char PROGRAM[] = "CMD.EXE";
constexpr char ARGUMENTS[] = "/C print print.dat";

// Says in plain words why the print command did not print, or gives "" when
// it did.
void DescribeFailure(APIRET rc, const RESULTCODES &results, char *text, std::size_t size)
{
    text[0] = '\0';
    if (rc != NO_ERROR)
        std::snprintf(text, size, "The print command could not be started: %s.", DosErrorText(rc));
    else if (results.codeTerminate == EXEC_STOPPED_AT_LIMIT)
        std::snprintf(text, size,
                      "The print command was still running after %u seconds and was stopped: is the "
                      "print service answering?",
                      static_cast<unsigned>(EXEC_STANDARD_LIMITS.printMs / 1000));
    else if (results.codeTerminate == 1)
        std::snprintf(text, size, "The print command was stopped before it had ended.");
    else if (results.codeTerminate == 2)
        std::snprintf(text, size, "The print command could not be run.");
    else if (results.codeResult == EXEC_RESULT_NO_PROGRAM)
        std::snprintf(text, size, "No print program (lp or lpr) was found.");
    else if (results.codeTerminate != 0 || results.codeResult != 0)
        std::snprintf(text, size,
                      "The print command failed (status %u): is a printer set up, and is the print "
                      "service running?",
                      static_cast<unsigned>(results.codeResult));
}

} // namespace

std::string RunPrintCommand()
{
    // The argument block: program name, NUL, arguments, NUL, and the NUL
    // that ends the block, in a buffer cleared to zero.
    char argumentBlock[85] = {};
    std::memcpy(argumentBlock, PROGRAM, sizeof PROGRAM);
    std::memcpy(argumentBlock + sizeof PROGRAM, ARGUMENTS, sizeof ARGUMENTS);
    char failedModule[128] = {};
    RESULTCODES results{};
    APIRET rc =
        DosExecPgm(failedModule, sizeof failedModule, EXEC_SYNC, argumentBlock, nullptr, &results, PROGRAM);
    DosDelete(PRINT_FILE);

    char reason[200];
    DescribeFailure(rc, results, reason, sizeof reason);
    if (reason[0] == '\0')
        return "";
    return std::string("The report could not be printed. ") + reason;
}
