// What the register list dialogs share.
//
// Both registers keep the name at the start of each record; the golfer's
// name may fill its 35 bytes with no terminator, so a name is always taken
// within its own width and never runs into the next field.
#include "registers/namelist.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appstate.h"
#include "app/dialogs.h"
#include "registers/records.h"

void FillNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth)
{
    HWND list = WinWindowFromID(dialog, listId);
    ReadRecords(fileName, recordSize, [&](const void *record) {
        std::string name = FieldText(static_cast<const char *>(record), nameWidth);
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                   MPFROMP(name.c_str()));
    });
}

void ActivateNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth)
{
    appState.currentDialog = dialog;
    ShowWaitPointer();
    // The main window clears listFilled before it opens a list dialog, so
    // the list is read at the first activation and never again.
    if (appState.listFilled == 0) {
        appState.listFilled = 1;
        FillNameList(dialog, listId, fileName, recordSize, nameWidth);
    }
    ShowArrowPointer();
}

void QuerySelectedName(HWND dialog, ULONG listId, char *selected)
{
    SHORT index = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
    if (index == LIT_NONE)
        return;
    WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMTEXT,
                      MPFROM2SHORT(static_cast<USHORT>(index), static_cast<USHORT>(SELECTED_NAME_SIZE)),
                      MPFROMP(selected));
}

bool ReportRewrite(HWND owner, const RewriteResult &result, const char *failedText, const char *fileName)
{
    if (result.rc == NO_ERROR)
        return true;
    if (std::strcmp(result.step, "sync") == 0) {
        // The new file and the backup are in place; only making the new
        // names durable failed. The deletion stands and goes on.
        ShowFileError(owner, "The deletion was made, but could not be flushed to the disk for", fileName,
                      result.rc);
        return true;
    }
    // The failure may lie on a helper file (NEW.DAT, the backup): named
    // after the reason, so the user can find it.
    char text[400];
    if (std::strcmp(result.file, fileName) == 0 || result.file[0] == '\0')
        std::snprintf(text, sizeof text, "%s %s: %s.", failedText, fileName, DosErrorText(result.rc));
    else
        std::snprintf(text, sizeof text, "%s %s: %s (%s).", failedText, fileName, DosErrorText(result.rc),
                      result.file);
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    WinMessageBox(HWND_DESKTOP, owner, text, nullptr, 14, MB_OK | MB_ERROR);
    return false;
}
