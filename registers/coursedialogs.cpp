// The course register's dialogs.
//
// A course record holds the texts as typed, each read straight into its
// field with the field's width as the buffer size, so a field keeps at most
// its width less one character: a rating typed "70.5" is stored "70". The
// entry fields tab on by themselves when full, so a user types the rating,
// slope, length and the 18 pars in one go. The name is the key that ties a
// course to rounds; its blanks are kept. Deleting a course removes every
// record of the name and then every round on it, under the wait pointer.
#include "registers/coursedialogs.h"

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

constexpr int HOLES = 18;

// Text limits of the entry fields. The rating takes four characters (room
// for "70.5") although only two are stored.
constexpr LONG RATING_LIMIT = 4;
constexpr LONG SLOPE_LIMIT = 3;
constexpr LONG LENGTH_LIMIT = 4;
constexpr LONG PAR_LIMIT = 1;

// The text of the list item selected last in the dialog that is open; one
// list dialog runs at a time. Empty when a dialog opens.
char selectedName[SELECTED_NAME_SIZE];

void SetTextLimit(HWND dialog, ULONG id, LONG limit)
{
    WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(static_cast<USHORT>(limit)), nullptr);
}

void ReadField(HWND dialog, ULONG id, char *field, LONG width)
{
    WinQueryWindowText(WinWindowFromID(dialog, id), width, field);
}

// Reads the fields and, if the course has a name, appends it and makes it
// the chosen course. Returns false when the append failed (and has been
// reported).
bool AddCourse(HWND dialog)
{
    CourseRecord record{};
    ReadField(dialog, ID_COURSE_NAME, record.name, sizeof record.name);
    ReadField(dialog, ID_COURSE_RATING, record.rating, sizeof record.rating);
    ReadField(dialog, ID_COURSE_SLOPE, record.slope, sizeof record.slope);
    ReadField(dialog, ID_COURSE_LENGTH, record.length, sizeof record.length);
    for (int hole = 0; hole < HOLES; ++hole)
        ReadField(dialog, ID_COURSE_PAR_FIRST + hole, record.par[hole], sizeof record.par[hole]);
    if (record.name[0] == '\0')
        return true;

    APIRET rc = AppendRecord(COURSE_FILE, &record, sizeof record);
    if (rc != NO_ERROR) {
        ShowFileError(dialog, "The course could not be added to", COURSE_FILE, rc);
        return false;
    }
    // Chosen only once it is in the register.
    SetChosenCourse(record.name);
    return true;
}

const NameRegister courseNames = {
    COURSE_FILE,
    sizeof(CourseRecord),
    sizeof(CourseRecord::name),
    SetChosenCourse,
    COURSE_NOT_CHOSEN,
    CourseDeletion,
    "The course could not be deleted from",
    "The course was not deleted, as its rounds could not be removed from",
    "The course's rounds were removed, but the course could not be deleted from"};

} // namespace

MRESULT CourseAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        CentreOnScreen(dialog);
        appState.currentDialog = dialog;
        TrimSystemMenu(dialog);
        for (int hole = 0; hole < HOLES; ++hole)
            SetTextLimit(dialog, ID_COURSE_PAR_FIRST + hole, PAR_LIMIT);
        SetTextLimit(dialog, ID_COURSE_RATING, RATING_LIMIT);
        SetTextLimit(dialog, ID_COURSE_SLOPE, SLOPE_LIMIT);
        SetTextLimit(dialog, ID_COURSE_LENGTH, LENGTH_LIMIT);
        return MRFROMLONG(FALSE);
    case WM_CONTROL:
        return MRFROMLONG(0);
    case WM_COMMAND:
        // A failed append keeps the dialog open with what was typed.
        if (SHORT1FROMMP(mp1) == DID_OK && !AddCourse(dialog))
            return MRFROMLONG(0);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

MRESULT CourseChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return NameChooseDialog(dialog, msg, mp1, mp2, ID_COURSE_CHOOSE_LIST, courseNames, selectedName);
}

MRESULT CourseDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return NameDeleteDialog(dialog, msg, mp1, mp2, ID_COURSE_DELETE_LIST, courseNames, selectedName);
}
