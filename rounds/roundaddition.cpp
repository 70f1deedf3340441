// Round Addition.
//
// The dialog fills one RoundRecord, zeroed when it opens, in which today's
// date is proposed as year/month/day ("95/06/14"), the form in which round
// lines sort newest first. On OK the names come from the chosen golfer and
// course, each hole's text goes into its cell and the date field's text is
// copied over the proposal: a shorter typed date ends at its terminator and
// leaves the rest of the proposal behind it in the record, as the file has
// always held it. A round whose total is 0 (nothing but empty cells, zeros
// and non-digits) is not written.
#include "rounds/roundaddition.h"

#include <cstdio>
#include <cstring>

#include "platform/system/dos.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "state/dialogs.h"

namespace
{

// Buffers of the field queries: a score cell takes 2 characters and its
// terminator, the date 8 and its terminator.
constexpr LONG SCORE_QUERY_SIZE = 3;
constexpr LONG DATE_QUERY_SIZE = 9;
static_assert(SCORE_QUERY_SIZE <= sizeof(RoundRecord::score[0]));
static_assert(DATE_QUERY_SIZE <= sizeof(RoundRecord::date));

constexpr USHORT SCORE_LIMIT = 1; // one key stroke per hole
constexpr USHORT DATE_LIMIT = 8;

// The round being entered; one Round Addition is open at a time.
RoundRecord round;

// Today's date as the dialog proposes it, built in the record's date field:
// the third and fourth characters of the year written with at least four
// digits, then "/" month "/" day, two digits each.
void ProposeDate(RoundRecord &record)
{
    DATETIME now{};
    DosGetDateTime(&now);
    char year[8] = {};
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(now.year));
    // The clock's month and day have two digits; the room for three keeps
    // a wrong clock from cutting the text anywhere but at 8 characters.
    char date[16] = {};
    std::snprintf(date, sizeof date, "%c%c/%02d/%02d", year[2], year[3], static_cast<int>(now.month),
                  static_cast<int>(now.day));
    std::memcpy(record.date, date, DATE_QUERY_SIZE - 1);
}

// Copies a field's text and its terminator over the start of a record
// field; the bytes behind the terminator are left as they were.
void CopyFieldText(HWND dialog, ULONG id, LONG querySize, char *into)
{
    char text[DATE_QUERY_SIZE] = {};
    LONG length = WinQueryWindowText(WinWindowFromID(dialog, id), querySize, text);
    if (length < 0)
        length = 0;
    if (length > querySize - 1)
        length = querySize - 1;
    text[length] = '\0';
    std::memcpy(into, text, static_cast<size_t>(length) + 1);
}

void InitDialog(HWND dialog)
{
    CentreOnScreen(dialog);
    appState.currentDialog = dialog;
    TrimSystemMenu(dialog);
    std::memset(&round, 0, sizeof round);
    ProposeDate(round);
    for (ULONG id = ID_ROUND_HOLE_FIRST; id <= ID_ROUND_HOLE_LAST; ++id)
        WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(SCORE_LIMIT), MPVOID());
    WinSendDlgItemMsg(dialog, ID_ROUND_DATE, EM_SETTEXTLIMIT, MPFROMSHORT(DATE_LIMIT), MPVOID());
    WinSetDlgItemText(dialog, ID_ROUND_DATE, round.date);
}

// Fills the record from the dialog and appends it when its total is not 0.
// Returns false when the append failed (and has been reported).
bool AddRound(HWND dialog)
{
    PutRoundGolfer(round, appState.chosenGolfer);
    PutRoundCourse(round, appState.chosenCourse);
    for (int hole = 1; hole <= 18; ++hole)
        CopyFieldText(dialog, ID_ROUND_HOLE_FIRST + hole - 1, SCORE_QUERY_SIZE, round.score[hole - 1]);
    CopyFieldText(dialog, ID_ROUND_DATE, DATE_QUERY_SIZE, round.date);
    if (RoundTotal(round) == 0)
        return true;
    APIRET rc = AppendRound(round);
    if (rc != NO_ERROR) {
        ShowFileError(dialog, "The round could not be added to", ROUNDS_FILE, rc);
        return false;
    }
    return true;
}

} // namespace

MRESULT RoundAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitDialog(dialog);
        return MRFROMLONG(FALSE); // the focus goes to the first tab stop, hole 1
    case WM_COMMAND:
        // A failed append keeps the dialog open with what was typed.
        if (SHORT1FROMMP(mp1) == DID_OK && !AddRound(dialog))
            return MRFROMLONG(0);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    case WM_CONTROL:
        return MRFROMLONG(0);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}
