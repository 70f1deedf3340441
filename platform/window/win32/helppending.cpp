// The help manager's calls until the Win32 help window lands (it replaces
// this file): the help instance is made and answers, but reports that no
// help library can be shown, so the program tells its user that help is
// not available instead of failing to start. The folders searched are the
// ones every backend searches.
#include <string>
#include <vector>

#include "platform/window/pmhelp.h"
#include "platform/window/win32/pmwin32.h"

namespace
{

const std::vector<std::string> *testFolders = nullptr;

MRESULT PendingHelpProc(HWND, ULONG msg, MPARAM, MPARAM)
{
    return msg == HM_DISPLAY_HELP ? MRFROMLONG(HMERR_NO_PANEL) : nullptr;
}

} // namespace

std::vector<std::string> HelpLibraryFolders()
{
    if (testFolders)
        return *testFolders;
    return {".", TALLIVAR_DATADIR};
}

void SetHelpLibraryFoldersForTests(const std::vector<std::string> *folders)
{
    testFolders = folders;
}

HWND WinCreateHelpInstance(HAB, PHELPINIT init)
{
    if (init)
        init->ulReturnCode = HMERR_NO_HELP_LIBRARY;
    return PmCreateObjectWindow(PendingHelpProc, 0);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND)
{
    return pm::Find(hwndHelpInstance) ? TRUE : FALSE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    return WinDestroyWindow(hwndHelpInstance);
}
