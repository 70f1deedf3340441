// The golfer register's dialogs.
//
// A golfer is nothing but a name, and the name is the key that ties the
// golfer to rounds: "first last" with every blank removed from each part,
// so the blank between them is the only one, cut to the record's 35 bytes
// (a name of 35 characters has no terminator in the file). Deleting a
// golfer removes every record of the name, duplicates included, and then
// every round of the golfer; it runs under the wait pointer.
#include "registers/golferdialogs.h"

#include <cstring>

#include "records/deletion.h"
#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "registers/namelist.h"
#include "state/appstate.h"
#include "state/dialogs.h"

namespace
{

// An entry field keeps what was typed; a name part is read into 20 bytes,
// so at most its first 19 characters count.
constexpr LONG NAME_PART_SIZE = 20;

// The text of the list item selected last in the dialog that is open; one
// list dialog runs at a time. Empty when a dialog opens.
char selectedName[SELECTED_NAME_SIZE];

// Reads the two names and, if both are given, appends the golfer. Returns
// false when the append failed (and has been reported).
bool AddGolfer(HWND dialog)
{
    GolferRecord record{};
    char first[NAME_PART_SIZE] = {};
    char last[NAME_PART_SIZE] = {};
    WinQueryWindowText(WinWindowFromID(dialog, ID_GOLFER_FIRST_NAME), sizeof first, first);
    WinQueryWindowText(WinWindowFromID(dialog, ID_GOLFER_LAST_NAME), sizeof last, last);
    RemoveBlanks(first);
    RemoveBlanks(last);
    if (first[0] == '\0' || last[0] == '\0')
        return true;

    char composed[2 * NAME_PART_SIZE] = {}; // 19 + 1 + 19 characters and the NUL
    std::strcpy(composed, first);
    std::strcat(composed, " ");
    std::strcat(composed, last);
    // The first 35 bytes; a 35-character name has no terminator.
    std::memcpy(record.name, composed, strnlen(composed, sizeof record.name));

    APIRET rc = AppendRecord(GOLFER_FILE, &record, sizeof record);
    if (rc != NO_ERROR) {
        ShowFileError(dialog, "The golfer could not be added to", GOLFER_FILE, rc);
        return false;
    }
    return true;
}

const NameRegister golferNames = {
    GOLFER_FILE,
    sizeof(GolferRecord),
    sizeof(GolferRecord::name),
    SetChosenGolfer,
    GOLFER_NOT_CHOSEN,
    GolferDeletion,
    "The golfer could not be deleted from",
    "The golfer was not deleted, as their rounds could not be removed from",
    "The golfer's rounds were removed, but the golfer could not be deleted from"};

} // namespace

MRESULT GolferAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CentreOnScreen(dialog);
        appState.currentDialog = dialog;
        TrimSystemMenu(dialog);
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        // A failed append keeps the dialog open with what was typed.
        if (SHORT1FROMMP(mp1) == DID_OK && !AddGolfer(dialog))
            return MRFROMLONG(0);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

MRESULT GolferChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return NameChooseDialog(dialog, msg, mp1, mp2, ID_GOLFER_CHOOSE_LIST, golferNames, selectedName);
}

MRESULT GolferDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return NameDeleteDialog(dialog, msg, mp1, mp2, ID_GOLFER_DELETE_LIST, golferNames, selectedName);
}
