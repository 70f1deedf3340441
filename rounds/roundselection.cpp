// Round Selection.
//
// Both uses share one list: filled once, before the dialog shows, with the
// round line of every round of the chosen golfer on the chosen course,
// newest date first (the order of every rounds list, roundrows.h). A round
// line is the key back to its records: every
// round whose line equals the selected one is deleted or printed, so two
// identical rounds go together, while an identical round of another golfer
// (whose line names that golfer) stays. Lines are held whole, never cut.
#include "rounds/roundselection.h"

#include <cstring>
#include <string>

#include "records/deletion.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "reports/spool.h"
#include "rounds/roundlines.h"
#include "state/appstate.h"
#include "state/dialogs.h"

namespace
{

// Room for the longest round line with its NUL: a 9-character date, holes
// of up to 3 characters, a 5-digit total, names of 35 and 30 characters
// and the separators come to well under 200 characters.
constexpr USHORT SELECTED_LINE_SIZE = 512;

// The line selected last in the Round Selection dialog that is open (one
// runs at a time); empty when it opens.
char selectedLine[SELECTED_LINE_SIZE];

ReadStatus FillRoundList(HWND dialog)
{
    ReadStatus read;
    FillRoundLines(
        WinWindowFromID(dialog, ID_ROUND_SELECTION_LIST),
        [](const RoundRecord &round) {
            return RoundGolferIs(round, appState.chosenGolfer) && RoundCourseIs(round, appState.chosenCourse);
        },
        read);
    return read;
}

// Fills the list once, before the dialog shows; false when the log could
// not be read whole, and the dialog has ended unshown.
bool Start(HWND dialog)
{
    ReadStatus read;
    if (appState.listFilled == 0) {
        appState.listFilled = 1;
        appState.currentDialog = dialog;
        ShowWaitPointer();
        read = FillRoundList(dialog);
        ShowArrowPointer();
    }
    return ListReadOrEnd(dialog, read);
}

// Copies the selected item's whole text into selectedLine; with nothing
// selected, selectedLine stays as it was.
void QuerySelectedLine(HWND dialog)
{
    SHORT index = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, ID_ROUND_SELECTION_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    if (index == LIT_NONE)
        return;
    char text[SELECTED_LINE_SIZE] = {};
    WinSendDlgItemMsg(dialog, ID_ROUND_SELECTION_LIST, LM_QUERYITEMTEXT,
                      MPFROM2SHORT(static_cast<USHORT>(index), SELECTED_LINE_SIZE), MPFROMP(text));
    std::memcpy(selectedLine, text, sizeof selectedLine);
}

void DeleteSelectedRounds(HWND dialog)
{
    ShowWaitPointer();
    const std::string line = selectedLine;
    RewriteResult result = RunDeletionStep(RoundDeletion(line));
    ShowArrowPointer();
    ReportRewrite(dialog, result, "The round could not be deleted from", ROUNDS_FILE);
}

// What both procedures do alike; `onOk` acts on a non-empty selected line.
MRESULT SelectionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2, void (*onOk)(HWND))
{
    switch (msg) {
    case WM_INITDLG:
        selectedLine[0] = '\0';
        if (Start(dialog))
            CentreOnScreen(dialog);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == ID_ROUND_SELECTION_LIST)
            QuerySelectedLine(dialog);
        return MRFROMLONG(0);
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK && selectedLine[0] != '\0')
            onOk(dialog);
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void PrintSelectedRounds(HWND)
{
    WriteReport(ReportKind::ChosenRound, selectedLine);
}

} // namespace

MRESULT RoundDeleteSelectionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return SelectionDialog(dialog, msg, mp1, mp2, DeleteSelectedRounds);
}

MRESULT RoundPrintSelectionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return SelectionDialog(dialog, msg, mp1, mp2, PrintSelectedRounds);
}
