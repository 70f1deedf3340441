// What the register list dialogs (Golfer and Course Choose and Delete)
// share: the list filled once from its file, the selected name, the
// choosing and deleting steps, and the report of a deletion that could not
// be made.
#pragma once

#include "platform/window/pm.h"
#include <string>

#include "records/deletion.h"
#include "records/records.h"
#include "records/rewrite.h"

// The text of the list item selected last: a list item holds at most a
// register name, far less than this.
constexpr ULONG SELECTED_NAME_SIZE = 130;

// Fills list box listId of dialog with the name (the first nameWidth bytes,
// read up to the terminator) of every record of fileName, recordSize bytes
// each, in ascending order. A missing file gives an empty list. Returns
// whether the file was read whole.
ReadStatus FillNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth);

// The WM_INITDLG step of a register list dialog: under the wait pointer,
// records the dialog in currentDialog and, once in this run of the dialog
// (listFilled 0), fills its list with FillNameList before the dialog is
// shown. A register that cannot be read ends the dialog unshown
// (ListReadOrEnd, state/dialogs.h); false then.
bool StartNameList(HWND dialog, ULONG listId, const char *fileName, ULONG recordSize, ULONG nameWidth);

// Copies the text of the selected item of list box listId into selected
// (SELECTED_NAME_SIZE bytes); with nothing selected, selected is unchanged.
void QuerySelectedName(HWND dialog, ULONG listId, char *selected);

// A register as its Choose and Delete dialogs see it.
struct NameRegister {
    const char *fileName;
    ULONG recordSize;
    ULONG nameWidth;
    void (*setChosen)(const char *name); // SetChosenGolfer or SetChosenCourse
    const char *notChosen;               // the text for "nothing chosen"
    // What deleting a name takes out of ROUNDS.DAT and of the register.
    DeletionCascade (*deletion)(const std::string &name);
    // Texts before a file name: nothing changed, the register refused
    // ("The golfer could not be deleted from"); nothing changed, the rounds
    // could not be removed; the rounds went, the register's rewrite failed.
    const char *notDeletedText;
    const char *roundsNotRemovedText;
    const char *registerKeptText;
};

// The dialog procedure of a Choose dialog over list box listId: the list
// filled before the dialog shows (StartNameList); LN_ENTER chooses the selected name (none:
// the not-chosen text) and ends the dialog with 1. `selected` holds
// SELECTED_NAME_SIZE bytes.
MRESULT NameChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG listId,
                         const NameRegister &names, char *selected);

// Deletes the rounds of name from ROUNDS.DAT and then name from the
// register, under the wait pointer, with nothing chosen afterwards; tells
// the user what failed.
void DeleteName(HWND dialog, const NameRegister &names, const char *name);

// The dialog procedure of a Delete dialog over list box listId: every
// notification of the list takes its selected name; OK with a name deletes
// it. The dialog ends by either button.
MRESULT NameDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG listId,
                         const NameRegister &names, char *selected);
