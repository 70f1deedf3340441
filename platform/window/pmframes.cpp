// The window classes and the frame's own procedure for every backend
// (pmframes.h), and WinDestroyWindow.
#include "platform/window/pmframes.h"

#include <map>
#include <string>

#include "platform/window/pmtable.h"

namespace pm
{
namespace
{

// The map is a static inside the function, so it is built on first use and a call made during
// another file's static initialisation already finds it ready.
std::map<std::string, ClassInfo> &Classes()
{
    static std::map<std::string, ClassInfo> classes;
    return classes;
}

} // namespace

// The pointer leads into the map itself and stays valid as other classes are added, since std::map
// does not move its entries; `name` must not be null.
const ClassInfo *FindClass(PCSZ name)
{
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_HELP:
    case WM_SYSCOMMAND:
        // Without a client window the message is answered with null.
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
    // Registering a name again overwrites its procedure and style.
    Classes()[pszClassName] = ClassInfo{pfnWndProc, flStyle};
    return TRUE;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    if (!Find(hwnd))
        return FALSE;
    DestroyWindowTree(hwnd);
    return TRUE;
}
