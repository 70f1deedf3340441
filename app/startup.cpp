// Start-up in a fixed order (state, wait pointer, queue, sound, class,
// frame, help, title, size and place, cover page, centring), the message
// loop, and teardown: frame, then queue, then help, then the anchor block.
#include "app/startup.h"

#include <cstring>

#include "app/mainwindow.h"
#include "platform/system/dos.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"

namespace
{

// The help manager keeps a pointer to this: the message carrying it is
// posted, so it must outlive start-up.
RECTL coverPage;

// The help instance reads these buffers after CreateHelp returns.
char helpWindowTitle[20];
char helpLibraryName[20];

} // namespace

void CreateHelp()
{
    appState.helpAvailable = 0;
    HELPINIT init{};
    init.cb = 44;
    init.ulReturnCode = 0;
    init.pszTutorialName = nullptr;
    init.phtHelpTable = HELPTABLE_FROM_ID(IDH_HELP_TABLE);
    init.hmodHelpTableModule = NULLHANDLE;
    init.hmodAccelActionBarModule = NULLHANDLE;
    init.idAccelTable = 0;
    init.idActionBar = 0;
    init.pszHelpWindowTitle = helpWindowTitle;
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = helpLibraryName;

    if (WinLoadString(appState.anchorBlock, NULLHANDLE, IDS_HELP_TITLE, sizeof helpWindowTitle,
                      helpWindowTitle) == 0) {
        ShowTableMessage(appState.clientWindow, IDMSG_STRING_LOAD_FAILED, MB_OK | MB_ERROR, false);
        return;
    }
    if (WinLoadString(appState.anchorBlock, NULLHANDLE, IDS_HELP_LIBRARY, sizeof helpLibraryName,
                      helpLibraryName) == 0) {
        ShowTableMessage(appState.clientWindow, IDMSG_STRING_LOAD_FAILED, MB_OK | MB_ERROR, false);
        return;
    }
    appState.helpInstance = WinCreateHelpInstance(appState.anchorBlock, &init);
    if (appState.helpInstance == NULLHANDLE || init.ulReturnCode != 0) {
        ShowTableMessage(appState.frameWindow, IDMSG_HELP_LOAD_FAILED, MB_OK | MB_ERROR, true);
        return;
    }
    if (!WinAssociateHelpInstance(appState.helpInstance, appState.frameWindow)) {
        ShowTableMessage(appState.frameWindow, IDMSG_HELP_LOAD_FAILED, MB_OK | MB_ERROR, true);
        return;
    }
    appState.helpAvailable = 1;
}

void DestroyHelp()
{
    if (appState.helpInstance != NULLHANDLE)
        WinDestroyHelpInstance(appState.helpInstance);
    appState.helpInstance = NULLHANDLE;
    appState.helpAvailable = 0;
}

bool StartUp()
{
    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);
    RebuildStatusText();
    ShowWaitPointer();

    appState.anchorBlock = WinInitialize(0);
    appState.messageQueue = WinCreateMsgQueue(appState.anchorBlock, 50);

    FILESTATUS3 info{};
    if (DosQueryPathInfo("golf.wav", FIL_STANDARD, &info, sizeof info) == NO_ERROR)
        PlayStartupSound();
    ShowWaitPointer();

    if (!WinRegisterClass(appState.anchorBlock, MAIN_CLASS, MainWindowProc, CS_SIZEREDRAW, 0))
        return false;
    ULONG frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST;
    appState.frameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &frameFlags, MAIN_CLASS, "Tallivar", 0,
                                              NULLHANDLE, ID_ACTIONBAR, &appState.clientWindow);
    if (appState.frameWindow == NULLHANDLE)
        return false;
    // The status text was built before there was a window to tell it.
    PmSetWindowDescription(appState.frameWindow, appState.statusText);

    CreateHelp();
    WinSetWindowText(appState.frameWindow, "Tallivar v5.0");

    SWP taskPos{};
    WinQueryTaskSizePos(appState.anchorBlock, 0, &taskPos);
    WinSetWindowPos(appState.frameWindow, HWND_TOP, taskPos.x, taskPos.y, 630, 470, SWP_SIZE | SWP_MOVE);

    coverPage =
        RECTL{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    WinPostMsg(appState.helpInstance, HM_SET_COVERPAGE_SIZE, MPFROMP(&coverPage), nullptr);

    CentreOnScreen(appState.frameWindow);
    ShowArrowPointer();
    return true;
}

void RunMessageLoop()
{
    QMSG message{};
    while (WinGetMsg(appState.anchorBlock, &message, NULLHANDLE, 0, 0))
        WinDispatchMsg(appState.anchorBlock, &message);
}

void TearDown()
{
    // The frame (and with it the client's picture) goes before the queue,
    // the help instance after it.
    WinDestroyWindow(appState.frameWindow);
    WinDestroyMsgQueue(appState.messageQueue);
    DestroyHelp();
    WinTerminate(appState.anchorBlock);
}

bool EnterDataFolder()
{
    char folder[400] = {};
    APIRET rc = DosEnterDataFolder(folder, sizeof folder);
    if (rc == NO_ERROR)
        return true;
    HAB anchor = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchor, 0);
    ShowFileError(HWND_DESKTOP, "Tallivar cannot use its data folder",
                  folder[0] ? folder : "in your documents folder", rc, nullptr);
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor);
    return false;
}

int RunTallivar()
{
    if (!StartUp())
        return 0;
    RunMessageLoop();
    TearDown();
    return 1;
}
