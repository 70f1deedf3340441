// The main window procedure.
//
// Every command first closes a data dialog that may still be open (only
// the desktop-owned Round Selection can be), then checks what it needs of
// the selection, shows a notice when something is missing, and otherwise
// runs exactly one dialog, report or computation to its end. Afterwards the
// status text is rebuilt where the selection may have changed, and the
// window repainted. A data file that cannot be read whole stops the command
// as a whole, told in a message box: no list dialog opens (it ends unshown,
// DID_UNREADABLE), no figures or report are made, and the selection stays.
#include "app/mainwindow.h"

#include <cstring>

#include "registers/coursedialogs.h"
#include "registers/golferdialogs.h"
#include "reports/spool.h"
#include "resources/catalogue.h"
#include "rounds/roundaddition.h"
#include "rounds/roundselection.h"
#include "rounds/roundslist.h"
#include "state/appstate.h"
#include "state/dialogs.h"
#include "stats/lastfive.h"
#include "stats/statistics.h"
#include "stats/statisticsdialog.h"

namespace
{

// Runs a dialog to its end; its result (DID_UNREADABLE: a list dialog
// whose file could not be read, and the command stops).
ULONG RunDialog(ULONG id, PFNWP procedure, HWND owner = NULLHANDLE)
{
    return WinDlgBox(HWND_DESKTOP, owner == NULLHANDLE ? appState.frameWindow : owner, procedure, NULLHANDLE,
                     id, nullptr);
}

// Posts WM_CLOSE to the data dialog that recorded itself last; a dialog
// that has ended is a stale handle, and the post is dropped.
void CloseCurrentDialog()
{
    if (appState.currentDialog != NULLHANDLE)
        WinPostMsg(appState.currentDialog, WM_CLOSE, nullptr, nullptr);
}

void Repaint()
{
    WinInvalidateRegion(appState.clientWindow, NULLHANDLE, FALSE);
}

void RebuildAndRepaint()
{
    RebuildStatusText();
    Repaint();
}

void Create(HWND window)
{
    // Buttons are ordinary push buttons: no control library to initialise.
    appState.screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);

    HPS ps = WinGetPS(window);
    appState.backgroundBitmap = GpiLoadBitmap(ps, NULLHANDLE, IDB_PICTURE, 0, 0);
    WinReleasePS(ps);

    HWND systemMenu = WinWindowFromID(WinQueryWindow(window, QW_PARENT), FID_SYSMENU);
    USHORT firstId = SHORT1FROMMR(WinSendMsg(systemMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    MENUITEM first{};
    WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(firstId, FALSE), MPFROMP(&first));
    HWND pullDown = first.hwndSubMenu;

    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    WinSendMsg(pullDown, MM_INSERTITEM, MPFROMP(&separator), nullptr);
    MENUITEM about{MIT_END, MIS_TEXT, 0, CMD_ABOUT, NULLHANDLE, 0};
    WinSendMsg(pullDown, MM_INSERTITEM, MPFROMP(&about), MPFROMP("~About Tallivar"));
}

void Paint(HWND window)
{
    ShowWaitPointer();
    HPS ps = WinBeginPaint(window, NULLHANDLE, nullptr);
    GpiSetBackColor(ps, CLR_BACKGROUND);
    GpiSetBackMix(ps, BM_LEAVEALONE);
    RECTL rect{};
    WinQueryWindowRect(window, &rect);
    if (appState.backgroundBitmap != NULLHANDLE) {
        POINTL corner{rect.xLeft, rect.yBottom};
        WinDrawBitmap(ps, appState.backgroundBitmap, nullptr, &corner, CLR_NEUTRAL, CLR_BACKGROUND,
                      DBM_NORMAL);
    }
    POINTL textAt{5, 5};
    GpiCharStringAt(ps, &textAt, static_cast<LONG>(std::strlen(appState.statusText)), appState.statusText);
    WinEndPaint(ps);
    ShowArrowPointer();
}

// Runs `action` when both a golfer and a course are chosen, notice 4500
// otherwise.
template <typename Action> void WithGolferAndCourse(Action action)
{
    if (GolferChosen() && CourseChosen())
        action();
    else
        RunDialog(DLG_NOTICE_GOLFER_AND_COURSE, NoticeProc);
}

void RoundsList()
{
    PFNWP procedure = RoundsListAllDialog;
    if (GolferChosen() && CourseChosen())
        procedure = RoundsListGolferCourseDialog;
    else if (GolferChosen())
        procedure = RoundsListGolferDialog;
    else if (CourseChosen())
        procedure = RoundsListCourseDialog;
    appState.listFilled = 0;
    RunDialog(RoundsListTemplate(appState.screenWidth), procedure);
}

void Handicap()
{
    ReadStatus read;
    {
        PmWaitPointer wait; // the scan of the whole log
        read = ComputeStatistics();
    }
    if (read.Failed()) {
        ShowReadError(appState.frameWindow, read);
        return;
    }
    ComputeLastFiveHandicap();
    ComputeLastFiveAverage();
    ComputeCourseLastFiveAverage();
    ComputeCourseLastFiveHandicap();
    if (statisticsResult.notEnoughRounds)
        RunDialog(DLG_NOTICE_NOT_ENOUGH_ROUNDS, NoticeProc);
    else
        RunDialog(DLG_STATISTICS, StatisticsDialog);
}

void Command(HWND window, USHORT command, MPARAM mp1, MPARAM mp2)
{
    CloseCurrentDialog();
    switch (command) {
    case CMD_ABOUT:
        RunDialog(DLG_ABOUT, NoticeProc);
        break;
    case CMD_GOLFER_ADD:
        RunDialog(DLG_GOLFER_ADDITION, GolferAdditionDialog);
        RebuildAndRepaint();
        break;
    case CMD_GOLFER_CHOOSE:
        appState.listFilled = 0;
        RunDialog(DLG_GOLFER_CHOOSE, GolferChooseDialog);
        RebuildAndRepaint();
        break;
    case CMD_GOLFER_CLEAR:
        SetChosenGolfer(GOLFER_NOT_CHOSEN);
        RebuildAndRepaint();
        break;
    case CMD_GOLFER_DELETE:
        appState.listFilled = 0;
        if (RunDialog(DLG_GOLFER_DELETE, GolferDeleteDialog) != DID_UNREADABLE)
            SetChosenGolfer(GOLFER_NOT_CHOSEN);
        RebuildAndRepaint();
        break;
    case CMD_COURSE_ADD:
        RunDialog(DLG_COURSE_ADDITION, CourseAdditionDialog);
        RebuildAndRepaint();
        break;
    case CMD_COURSE_CHOOSE:
        appState.listFilled = 0;
        RunDialog(DLG_COURSE_CHOOSE, CourseChooseDialog);
        RebuildAndRepaint();
        break;
    case CMD_COURSE_CLEAR:
        SetChosenCourse(COURSE_NOT_CHOSEN);
        RebuildAndRepaint();
        break;
    case CMD_COURSE_DELETE:
        appState.listFilled = 0;
        if (RunDialog(DLG_COURSE_DELETE, CourseDeleteDialog) != DID_UNREADABLE)
            SetChosenCourse(COURSE_NOT_CHOSEN);
        RebuildAndRepaint();
        break;
    case CMD_ROUNDS_ADD:
        WithGolferAndCourse([] { RunDialog(DLG_ROUND_ADDITION, RoundAdditionDialog); });
        Repaint();
        break;
    case CMD_ROUNDS_LIST:
        RoundsList();
        Repaint();
        break;
    case CMD_ROUNDS_DELETE:
        WithGolferAndCourse([] {
            appState.listFilled = 0;
            RunDialog(RoundSelectionTemplate(appState.screenWidth), RoundDeleteSelectionDialog);
        });
        RebuildAndRepaint();
        break;
    case CMD_PRINT_ALL:
        WriteReport(ReportKind::AllData);
        Repaint();
        break;
    case CMD_PRINT_GOLFER_COURSE:
        WithGolferAndCourse([] { WriteReport(ReportKind::GolferAndCourse); });
        Repaint();
        break;
    case CMD_PRINT_GOLFER:
        if (GolferChosen())
            WriteReport(ReportKind::ChosenGolfer);
        else
            RunDialog(DLG_NOTICE_GOLFER, NoticeProc);
        Repaint();
        break;
    case CMD_PRINT_COURSE:
        if (CourseChosen())
            WriteReport(ReportKind::ChosenCourse);
        else
            RunDialog(DLG_NOTICE_COURSE, NoticeProc);
        Repaint();
        break;
    case CMD_PRINT_ROUND:
        WithGolferAndCourse([] {
            appState.listFilled = 0;
            ULONG id = RoundSelectionTemplate(appState.screenWidth);
            // On a small screen the dialog belongs to the desktop, so the
            // main window stays usable while it is open.
            RunDialog(id, RoundPrintSelectionDialog,
                      id == DLG_ROUND_SELECTION_SMALL ? HWND_DESKTOP : NULLHANDLE);
        });
        RebuildAndRepaint();
        break;
    case CMD_HANDICAP:
        if (GolferChosen())
            Handicap();
        else
            RunDialog(DLG_NOTICE_GOLFER, NoticeProc);
        Repaint();
        break;
    case CMD_CLEAR:
        SetChosenCourse(COURSE_NOT_CHOSEN);
        SetChosenGolfer(GOLFER_NOT_CHOSEN);
        RebuildAndRepaint();
        break;
    case CMD_QUIT:
        WinPostMsg(appState.clientWindow, WM_QUIT, nullptr, nullptr);
        break;
    case CMD_HELP:
        DisplayHelpPanel(IDP_USING_TALLIVAR);
        break;
    default:
        WinDefWindowProc(window, WM_COMMAND, mp1, mp2);
        break;
    }
}

} // namespace

ULONG RoundsListTemplate(LONG screenWidth)
{
    return screenWidth < 800    ? DLG_ROUNDS_LIST_SMALL
           : screenWidth < 1024 ? DLG_ROUNDS_LIST_MEDIUM
                                : DLG_ROUNDS_LIST_LARGE;
}

ULONG RoundSelectionTemplate(LONG screenWidth)
{
    return screenWidth < 800    ? DLG_ROUND_SELECTION_SMALL
           : screenWidth < 1024 ? DLG_ROUND_SELECTION_MEDIUM
                                : DLG_ROUND_SELECTION_LARGE;
}

MRESULT MainWindowProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        Create(window);
        return MRFROMLONG(0);
    case WM_DESTROY:
        if (appState.backgroundBitmap != NULLHANDLE) {
            GpiDeleteBitmap(appState.backgroundBitmap);
            appState.backgroundBitmap = NULLHANDLE;
        }
        return WinDefWindowProc(window, msg, mp1, mp2);
    case WM_PAINT:
        Paint(window);
        return MRFROMLONG(0);
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(TRUE);
    case WM_COMMAND:
        Command(window, SHORT1FROMMP(mp1), mp1, mp2);
        return MRFROMLONG(0);
    case WM_CLOSE:
        WinPostMsg(appState.clientWindow, WM_QUIT, nullptr, nullptr);
        return MRFROMLONG(0);
    case WM_CONTROL:
    case WM_INITMENU:
    case WM_MINMAXFRAME:
        CloseCurrentDialog();
        return WinDefWindowProc(window, msg, mp1, mp2);
    default:
        return WinDefWindowProc(window, msg, mp1, mp2);
    }
}
