// The program of the thumb drag test (thumb_drag.sh): the Rounds List
// dialog, opened through the Win32 window backend and filled with
// 1,000,000 round lines as the program fills it, shown on a real display
// for the test to drag its scroll thumb with the mouse. It prints on the
// standard output, a line each, flushed:
//   rows N                    the list is filled with N rows
//   top T thumb A B track C D x X
//                             the top row shown and, in screen pixels, the
//                             thumb, the track between the arrows and the
//                             bar's middle; again whenever one of them has
//                             changed (looked at every tenth of a second,
//                             while the thumb is dragged too)
// It ends when the dialog is closed (Escape) or after three minutes.
#include <cstdio>
#include <cstring>

#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/wincore.h"
#include "platform/window/win32/wnative.h"
#include "resources/catalogue.h"
#include "tests/windows/win32/scrollbar.h"

namespace
{

constexpr ULONG rows = 1000000;

MRESULT DialogProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        LBOXBLOCK block;
        char line[64];
        for (ULONG i = 0; i < rows; ++i) {
            int n = std::snprintf(line, sizeof line, "%02u/%02u/%02u  round %07u", 1 + i % 12, 1 + i % 28,
                                  10 + i / 20000 % 90, i);
            block.Append(line, static_cast<std::size_t>(n));
        }
        ULONG added =
            LONGFROMMR(WinSendDlgItemMsg(dialog, ID_ROUNDS_LIST, LM_INSERTITEMBLOCK,
                                         MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(&block)));
        std::printf("rows %lu\n", static_cast<unsigned long>(added));
        std::fflush(stdout);
        return MRFROMLONG(FALSE);
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

HWND shownDialog = NULLHANDLE;

// Prints the top row and the scroll bar when one of them has changed.
void Report()
{
    static char shown[128] = "";
    if (!shownDialog)
        return;
    HWND list = WinWindowFromID(shownDialog, ID_ROUNDS_LIST);
    long top = LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr));
    scrollbar::Place bar;
    char now[128];
    if (scrollbar::Vertical(pm::NativeOf(list), bar) &&
        std::snprintf(now, sizeof now, "top %ld thumb %d %d track %d %d x %d", top, bar.thumbTop,
                      bar.thumbBottom, bar.trackTop, bar.trackBottom, bar.x) > 0 &&
        std::strcmp(now, shown) != 0) {
        std::printf("%s\n", now);
        std::fflush(stdout);
        std::strcpy(shown, now);
    }
}

// Reports every tenth of a second, through a drag too, until the dialog
// closes or the time is up.
void Shown(HWND dialog)
{
    shownDialog = dialog;
    Report();
    scrollbar::Every(100, Report);
    const unsigned limit = wn::StartTimer(180000);
    while (WinIsWindowVisible(dialog) && !wn::TimerExpired(limit))
        if (!pm::DeliverOnePosted())
            pm::Pump(true);
    wn::StopTimer(limit);
    shownDialog = NULLHANDLE;
    if (WinIsWindowVisible(dialog))
        WinDismissDlg(dialog, DID_CANCEL);
}

} // namespace

int main()
{
    WinSetProgramResources(&ProgramResources());
    WinInitialize(0);
    WinCreateMsgQueue(1, 0);
    pm::Hooks().dialogShown = Shown;
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, DialogProc, NULLHANDLE, DLG_ROUNDS_LIST_SMALL, nullptr);
    return 0;
}
