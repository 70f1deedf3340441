// The conventions every dialog follows and the shell's small services.
//
// Every dialog centres itself when it opens; addition dialogs, the
// statistics dialog, the About box and the notices also lose the disabled
// items and separators of their system menu, so that only what works is
// offered.
#include "state/dialogs.h"

#include <cstdio>
#include <cstring>

#include "platform/system/dos.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

void CentreOnScreen(HWND window)
{
    // The arithmetic is 16-bit signed and truncates toward zero: a window
    // wider than the screen gets a negative x (630 on 600 pels: -15).
    SHORT screenWidth = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    SHORT screenHeight = static_cast<SHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    SWP swp{};
    WinQueryWindowPos(window, &swp);
    SHORT x = static_cast<SHORT>((screenWidth - static_cast<SHORT>(swp.cx)) / 2);
    SHORT y = static_cast<SHORT>((screenHeight - static_cast<SHORT>(swp.cy)) / 2);
    WinSetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

void TrimSystemMenu(HWND dialog)
{
    HWND systemMenu = WinWindowFromID(dialog, FID_SYSMENU);
    if (systemMenu == NULLHANDLE)
        return;
    MENUITEM sysItem{};
    WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&sysItem));
    HWND pullDown = sysItem.hwndSubMenu;
    if (pullDown == NULLHANDLE)
        return;
    SHORT count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(pullDown, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    // From the last item down, so that the positions still to be visited
    // stay valid as items go.
    for (SHORT position = static_cast<SHORT>(count - 1); position >= 0; --position) {
        USHORT id = SHORT1FROMMR(WinSendMsg(pullDown, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr));
        MENUITEM item{};
        WinSendMsg(pullDown, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        bool disabled = SHORT1FROMMR(WinSendMsg(pullDown, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                                MPFROMSHORT(MIA_DISABLED))) != 0;
        if (disabled || (item.afStyle & MIS_SEPARATOR))
            WinSendMsg(pullDown, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), nullptr);
    }
}

MRESULT NoticeProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CentreOnScreen(dialog);
        TrimSystemMenu(dialog);
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        // The button, Enter and Escape all end a notice the same way.
        WinDismissDlg(dialog, 1);
        return MRFROMLONG(0);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void RemoveBlanks(char *text)
{
    // Room for 127 characters and the NUL; names come from fields of at
    // most 19 characters.
    char work[128] = {};
    std::size_t out = 0;
    for (const char *p = text; *p != '\0' && out < sizeof work - 1; ++p)
        if (*p != ' ')
            work[out++] = *p;
    std::memcpy(text, work, out + 1);
}

ULONG ShowTableMessage(HWND owner, ULONG messageId, ULONG style, bool alarm)
{
    char text[50] = {};
    if (WinLoadMessage(appState.anchorBlock, NULLHANDLE, messageId, sizeof text, text) == 0) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return MBID_OK;
    }
    if (alarm)
        WinAlarm(HWND_DESKTOP, WA_ERROR);
    return WinMessageBox(HWND_DESKTOP, owner, text, nullptr, 13, style);
}

void DisplayHelpPanel(USHORT panel)
{
    if (appState.helpAvailable == 0)
        return;
    MRESULT refused =
        WinSendMsg(appState.helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID));
    if (LONGFROMMR(refused) != 0)
        ShowTableMessage(appState.frameWindow, IDMSG_HELP_DISPLAY_FAILED, MB_OK | MB_ERROR, true);
}

void PlayStartupSound()
{
    // The argument block: program name, NUL, arguments, and NULs after.
    char arguments[85] = {};
    std::strcpy(arguments, "CMD.EXE");
    std::strcpy(arguments + std::strlen("CMD.EXE") + 1, "/C play file=golf.wav");
    char failedModule[128] = {};
    RESULTCODES results{};
    // The sound is a nicety: whatever the player does is ignored.
    DosExecPgm(failedModule, sizeof failedModule, EXEC_SYNC, arguments, nullptr, &results, arguments);
}

void ShowFileError(HWND owner, const char *what, const char *fileName, APIRET rc, const char *onFile)
{
    char text[400];
    if (onFile)
        std::snprintf(text, sizeof text, "%s %s: %s (%s).", what, fileName, DosErrorText(rc), onFile);
    else
        std::snprintf(text, sizeof text, "%s %s: %s.", what, fileName, DosErrorText(rc));
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    WinMessageBox(HWND_DESKTOP, owner, text, nullptr, 14, MB_OK | MB_ERROR);
}

void ShowReadError(HWND owner, const ReadStatus &status)
{
    const char *what = "The records could not be read from";
    if (std::strcmp(status.fileName, GOLFER_FILE) == 0)
        what = "The golfers could not be read from";
    else if (std::strcmp(status.fileName, COURSE_FILE) == 0)
        what = "The courses could not be read from";
    else if (std::strcmp(status.fileName, ROUNDS_FILE) == 0)
        what = "The rounds could not be read from";
    ShowFileError(owner, what, status.fileName, status.rc);
}

bool ListReadOrEnd(HWND dialog, const ReadStatus &status)
{
    if (!status.Failed())
        return true;
    // Ended while hidden: WinDlgBox never shows it.
    WinDismissDlg(dialog, DID_UNREADABLE);
    ShowArrowPointer();
    ShowReadError(appState.frameWindow, status);
    return false;
}

bool ReportRewrite(HWND owner, const RewriteResult &result, const char *failedText, const char *fileName)
{
    if (result.rc == NO_ERROR)
        return true;
    if (result.step == RewriteStep::Sync) {
        // The new file and the backup are in place; only making the new
        // names durable failed. The deletion stands and goes on.
        ShowFileError(owner, "The deletion was made, but could not be flushed to the disk for", fileName,
                      result.rc);
        return true;
    }
    // The failure may lie on a helper file (NEW.DAT, the backup): named
    // after the reason, so the user can find it.
    bool onDataFile = std::strcmp(result.file, fileName) == 0 || result.file[0] == '\0';
    ShowFileError(owner, failedText, fileName, result.rc, onDataFile ? nullptr : result.file);
    return false;
}

void ShowWaitPointer()
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
}

void ShowArrowPointer()
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}

void RebuildStatusText()
{
    // 35 + 3 + 39 characters and the NUL fit the 80 bytes.
    std::strcpy(appState.statusText, appState.chosenGolfer);
    std::strcat(appState.statusText, " @ ");
    std::strcat(appState.statusText, appState.chosenCourse);
    // Painted only, the text would be lost to screen readers.
    PmSetWindowDescription(appState.frameWindow, appState.statusText);
}
