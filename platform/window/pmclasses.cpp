// The window classes and the frame's own procedure for every backend
// (pmclasses.h), and WinDestroyWindow.
#include "platform/window/pmclasses.h"

#include <map>
#include <string>

#include "platform/window/pmtable.h"

namespace pm
{
namespace
{

// Keeps the window classes in one map by name: WinRegisterClass fills it and FindClientClass
// searches it, so a class must be registered before a lookup by its name succeeds.
std::map<std::string, ClassInfo> &Classes()
{
    static std::map<std::string, ClassInfo> classes;
    return classes;
}

} // namespace

bool FindClientClass(PCSZ name, const ClassInfo *&clientClass)
{
    clientClass = nullptr;
    if (!name)
        return true;
    auto it = Classes().find(name);
    if (it == Classes().end())
        return false;
    // Map nodes stay put, so this pointer survives later registrations; registering the same name
    // again overwrites the ClassInfo it points to.
    clientClass = &it->second;
    return true;
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_HELP:
    case WM_SYSCOMMAND:
        // Without a client the message ends here with a null result: a WM_CLOSE then closes
        // nothing.
        if (HWND client = WinWindowFromID(hwnd, FID_CLIENT))
            return Deliver(client, msg, mp1, mp2);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace pm

using namespace pm;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG)
{
    if (!pszClassName || !pfnWndProc)
        return FALSE;
    Classes()[pszClassName] = ClassInfo{pfnWndProc, flStyle};
    return TRUE;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    // A handle that Find does not know gives FALSE before any teardown starts.
    if (!Find(hwnd))
        return FALSE;
    DestroyWindowTree(hwnd);
    return TRUE;
}
