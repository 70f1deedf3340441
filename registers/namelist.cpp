// What the register list dialogs share.
//
// Both registers keep the name at the start of each record; the golfer's
// name may fill its 35 bytes with no terminator, so a name is always taken
// within its own width and never runs into the next field.
#include "registers/namelist.h"

#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "state/dialogs.h"

ReadStatus FillNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth)
{
    // The names are gathered first and go to the list only when the whole
    // register was read: a list is the register's or nothing.
    std::vector<std::string> names;
    ReadStatus status = ReadRecords(fileName, recordSize, [&](const void *record) {
        names.push_back(FieldText(static_cast<const char *>(record), nameWidth));
    });
    if (status.Failed())
        return status;
    HWND list = WinWindowFromID(dialog, listId);
    for (const std::string &name : names)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                   MPFROMP(name.c_str()));
    return status;
}

bool StartNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth)
{
    appState.currentDialog = dialog;
    // The main window clears listFilled before it opens a list dialog, so
    // the list is read once, before the dialog is first shown.
    if (appState.listFilled != 0)
        return true;
    appState.listFilled = 1;
    ShowWaitPointer();
    const ReadStatus status = FillNameList(dialog, listId, fileName, recordSize, nameWidth);
    ShowArrowPointer();
    return ListReadOrEnd(dialog, status);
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

MRESULT NameChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG listId,
                         const NameRegister &names, char *selected)
{
    switch (msg) {
    case WM_INITDLG:
        selected[0] = '\0';
        if (StartNameList(dialog, listId, names.fileName, names.recordSize, names.nameWidth))
            CentreOnScreen(dialog);
        return MRFROMLONG(FALSE);
    case WM_ACTIVATE:
        appState.currentDialog = dialog;
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == LN_ENTER) {
            QuerySelectedName(dialog, listId, selected);
            names.setChosen(selected[0] != '\0' ? selected : names.notChosen);
            WinDismissDlg(dialog, 1);
            return MRFROMLONG(0);
        }
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void DeleteName(HWND dialog, const NameRegister &names, const char *name)
{
    ShowWaitPointer();
    // Nothing is painted before the rewrites are through, so the status line
    // shows the name gone only once they are.
    names.setChosen(names.notChosen);
    CascadeResult result = RunDeletionCascade(names.deletion(name));
    ShowArrowPointer();

    if (!ReportRewrite(dialog, result.roundsResult, names.roundsNotRemovedText, ROUNDS_FILE))
        return;
    ReportRewrite(dialog, result.registerResult,
                  result.registerRun ? names.registerKeptText : names.notDeletedText, names.fileName);
}

MRESULT NameDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG listId,
                         const NameRegister &names, char *selected)
{
    switch (msg) {
    case WM_INITDLG:
        selected[0] = '\0';
        if (StartNameList(dialog, listId, names.fileName, names.recordSize, names.nameWidth))
            CentreOnScreen(dialog);
        return MRFROMLONG(FALSE);
    case WM_ACTIVATE:
        appState.currentDialog = dialog;
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    case WM_CONTROL:
        // Whatever the list says (selection, focus, Enter), it has the
        // selected name; Enter does not end this dialog.
        if (SHORT1FROMMP(mp1) == listId)
            QuerySelectedName(dialog, listId, selected);
        return MRFROMLONG(0);
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK && selected[0] != '\0')
            DeleteName(dialog, names, selected);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
