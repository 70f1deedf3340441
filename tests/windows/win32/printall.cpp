// Works a running Tallivar through its windows for the Windows start-up and
// printing test (program_windows_test.sh), which starts the program as a
// user does and has no hold on it but its windows.
//   printall ready WAIT-MS   waits until the main window has come and takes
//                            input (any message shown as it starts answered
//                            with OK), at most WAIT-MS
//   printall print           the same (60 s), then gives it Print, All Data
//                            and watches it for 15 s: a message the program
//                            shows meanwhile (it tells why it did not print)
//                            is written to the standard error and answered
// Exit status 0 when the step succeeded; 1, with a line on the standard
// error saying what failed, otherwise.
#include "tests/windows/win32/programwindows.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// The Print, All Data command, as resources/catalogue.h names it
// (CMD_PRINT_ALL); its types clash with the Windows headers.
constexpr WPARAM kPrintAll = 603;
constexpr int kWatchMs = 15000;

int Fail(const char *step)
{
    std::fprintf(stderr, "printall: %s\n", step);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool print = mode == "print" && argc == 2;
    if (!print && !(mode == "ready" && argc == 3))
        return Fail("usage: printall ready WAIT-MS | printall print");
    const int waitMs = print ? 60000 : std::atoi(argv[2]);
    HWND frame = programwindows::WaitFor(nullptr, waitMs);
    if (!frame)
        return Fail("no Tallivar main window came");
    if (!programwindows::AnswerStartUpMessages(frame, waitMs))
        return Fail("the main window did not come to take input");
    if (!print)
        return 0;
    if (!PostMessageW(frame, WM_COMMAND, kPrintAll, 0))
        return Fail("the Print, All Data command could not be given");
    if (HWND said = programwindows::WaitFor(frame, kWatchMs)) {
        wchar_t text[400] = {};
        programwindows::MessageText(said, text, 400);
        std::fprintf(stderr, "printall: the program says \"%ls\"\n", text);
        PostMessageW(said, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(said, IDOK)));
        return 1;
    }
    return 0;
}
