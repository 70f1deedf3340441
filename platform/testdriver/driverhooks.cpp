// The GUI test driver's calls that need only the window table and its test
// hooks (pmtable.h), the same for every backend: the hooks installed, the
// counts they keep, the screen size they pretend, a window's state and
// title, and the driver's reset.
#include "platform/testdriver/backend.h"
#include "platform/testdriver/driverstate.h"

#include "platform/window/pmtable.h"

namespace pmtest
{

void InstallHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    pm::TestHooks &h = pm::Hooks();
    h.dialogShown = core::DialogShown;
    h.dialogTimeout = core::DialogTimeout;
    h.dialogAbandoned = [](HWND, const std::string &title) { core::DialogAbandoned(title); };
    h.messageBox = [](const pm::MessageBoxCall &call) {
        return core::AnswerMessageBox(MessageBoxRecord{call.owner, call.text, call.caption, call.style});
    };
    h.messageHook = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_DESTROY) {
            const pm::WindowRecord *r = pm::Find(hwnd);
            if (r && r->kind == pm::WindowKind::Frame)
                FrameEnding(hwnd);
        }
        core::MessageDelivered(hwnd, msg, mp1, mp2);
    };
}

bool IsEnabled(HWND window)
{
    return WinIsWindowEnabled(window) != FALSE;
}

bool IsVisible(HWND window)
{
    return WinIsWindowVisible(window) != FALSE;
}

std::string WindowTitle(HWND window)
{
    pm::WindowRecord *r = pm::Find(window);
    return r ? r->text : std::string();
}

HWND ActiveWindow()
{
    return WinQueryActiveWindow(HWND_DESKTOP);
}

LONG Pointer()
{
    return pm::Hooks().pointer;
}

std::size_t LiveWindows()
{
    return pm::LiveWindowCount();
}

int AlarmCount()
{
    return pm::Hooks().alarms;
}

int InvalidationCount()
{
    return pm::Hooks().invalidations;
}

void SetScreenSize(LONG cx, LONG cy)
{
    pm::Hooks().screenCx = cx;
    pm::Hooks().screenCy = cy;
}

void Reset()
{
    InstallHooks();
    ResetBackend();
    core::Reset();
    pm::Hooks().alarms = 0;
    pm::Hooks().invalidations = 0;
    SetScreenSize(0, 0);
}

} // namespace pmtest
