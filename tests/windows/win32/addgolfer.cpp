// Adds a golfer to a running Tallivar through its windows, as a user does
// with Golfer, Add: for the install test, which starts the program through
// its Start menu entry and so has no hold on it but its windows.
//   addgolfer FIRST LAST
// Finds the program's main window (a top-level window with an action bar,
// titled "Tallivar ..."), answers with OK any message the program shows as
// it starts (and says so on the standard error), gives it the Add command,
// fills in the two names of the dialog that opens and presses its OK
// button, then waits for the dialog to close. Every wait is bounded (30 s). Exit status 0 when the
// dialog took the names and closed; 1, with a line on the standard error
// saying which step failed, otherwise.
#include "tests/windows/win32/programwindows.h"

#include <cstdio>
#include <string>

namespace
{

// The program's identifiers of the command and the dialog's fields, as
// resources/catalogue.h names them (CMD_GOLFER_ADD, ID_GOLFER_FIRST_NAME,
// ID_GOLFER_LAST_NAME, DID_OK); its types clash with the Windows headers.
constexpr WPARAM kGolferAdd = 301;
constexpr int kFirstName = 801;
constexpr int kLastName = 802;
constexpr int kOk = 1;

constexpr int kWaitMs = 30000;

std::wstring Wide(const char *text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

int Fail(const char *step)
{
    std::fprintf(stderr, "addgolfer: %s\n", step);
    return 1;
}

} // namespace

using programwindows::AnswerStartUpMessages;
using programwindows::WaitFor;

int main(int argc, char **argv)
{
    if (argc != 3)
        return Fail("usage: addgolfer FIRST LAST");
    HWND frame = WaitFor(nullptr, kWaitMs);
    if (!frame)
        return Fail("no Tallivar main window came");
    if (!AnswerStartUpMessages(frame, kWaitMs))
        return Fail("the main window did not come to take input");
    if (!PostMessageW(frame, WM_COMMAND, kGolferAdd, 0))
        return Fail("the Add command could not be given");
    HWND dialog = WaitFor(frame, kWaitMs);
    if (!dialog)
        return Fail("no dialog opened for the Add command");
    HWND first = GetDlgItem(dialog, kFirstName);
    HWND last = GetDlgItem(dialog, kLastName);
    HWND ok = GetDlgItem(dialog, kOk);
    if (!first || !last || !ok)
        return Fail("the dialog has no first name, last name or OK button");
    SendMessageW(first, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(argv[1]).c_str()));
    SendMessageW(last, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(argv[2]).c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kOk, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    for (int waited = 0; IsWindow(dialog) && IsWindowVisible(dialog); waited += 100) {
        if (waited >= kWaitMs)
            return Fail("the dialog did not close after OK");
        Sleep(100);
    }
    return 0;
}
