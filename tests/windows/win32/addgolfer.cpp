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
#include "platform/system/win32/winheaders.h"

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

struct Search {
    HWND owner = nullptr; // null: the main window is looked for
    HWND found = nullptr; // the main window, or a dialog or message box it owns
};

BOOL CALLBACK Look(HWND hwnd, LPARAM param)
{
    auto *search = reinterpret_cast<Search *>(param);
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    bool dialog = std::wstring(className) == L"#32770";
    if (search->owner) {
        if (dialog && GetWindow(hwnd, GW_OWNER) == search->owner && IsWindowVisible(hwnd)) {
            search->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    if (!dialog && GetMenu(hwnd) && std::wstring(title).rfind(L"Tallivar", 0) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND Find(HWND owner)
{
    Search search{owner, nullptr};
    EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first top-level window the search finds within the wait; null if none.
HWND WaitFor(HWND owner)
{
    for (int waited = 0; waited < kWaitMs; waited += 100) {
        if (HWND found = Find(owner))
            return found;
        Sleep(100);
    }
    return nullptr;
}

// Presses OK on every message the main window shows until it has shown
// none and taken input for a second; false when that does not come.
bool AnswerStartUpMessages(HWND frame)
{
    int quiet = 0;
    for (int waited = 0; waited < kWaitMs && quiet < 1000; waited += 100) {
        HWND shown = Find(frame);
        if (shown) {
            wchar_t text[200] = {};
            GetDlgItemTextW(shown, 0xFFFF, text, 200); // a message box's static text
            std::fprintf(stderr, "addgolfer: the program says \"%ls\": OK\n", text);
            PostMessageW(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(shown, IDOK)));
            quiet = 0;
        } else {
            quiet = IsWindowEnabled(frame) ? quiet + 100 : 0;
        }
        Sleep(100);
    }
    return quiet >= 1000;
}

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

int main(int argc, char **argv)
{
    if (argc != 3)
        return Fail("usage: addgolfer FIRST LAST");
    HWND frame = WaitFor(nullptr);
    if (!frame)
        return Fail("no Tallivar main window came");
    if (!AnswerStartUpMessages(frame))
        return Fail("the main window did not come to take input");
    if (!PostMessageW(frame, WM_COMMAND, kGolferAdd, 0))
        return Fail("the Add command could not be given");
    HWND dialog = WaitFor(frame);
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
