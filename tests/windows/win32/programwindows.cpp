// Finding and answering Tallivar's windows from another program
// (programwindows.h): EnumWindows over the top-level windows, by class,
// owner, title and action bar.
#include "tests/windows/win32/programwindows.h"

#include <cstdio>
#include <string>

namespace programwindows
{
namespace
{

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

} // namespace

HWND Find(HWND owner)
{
    Search search{owner, nullptr};
    EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitFor(HWND owner, int waitMs)
{
    for (int waited = 0; waited < waitMs; waited += 100) {
        if (HWND found = Find(owner))
            return found;
        Sleep(100);
    }
    return nullptr;
}

void MessageText(HWND box, wchar_t *text, int size)
{
    text[0] = L'\0';
    GetDlgItemTextW(box, 0xFFFF, text, size); // a message box's static text
}

bool AnswerStartUpMessages(HWND frame, int waitMs)
{
    int quiet = 0;
    for (int waited = 0; waited < waitMs && quiet < 1000; waited += 100) {
        HWND shown = Find(frame);
        if (shown) {
            wchar_t text[200] = {};
            MessageText(shown, text, 200);
            std::fprintf(stderr, "the program says \"%ls\": OK\n", text);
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

} // namespace programwindows
