// Frames: WinRegisterClass, WinCreateStdWindow and the windows behind a
// standard window, and what their native windows report.
//
// A frame is a fixed-size top-level window: title bar, minimise button, the
// action bar of its menu template, and the client filling the rest, whose
// paint becomes WM_ERASEBACKGROUND and WM_PAINT for the class's procedure.
// Closing the frame from its title bar only posts WM_CLOSE to the client:
// the program decides whether to end.
#include <algorithm>
#include <map>

#include "platform/window/pmclasses.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{

void FrameMinimised(HWND frame, bool minimised)
{
    // Windows reports every size; the client hears only a change of state.
    static std::map<HWND, bool> wasMinimised;
    bool &was = wasMinimised[frame];
    if (was == minimised)
        return;
    was = minimised;
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    if (!client)
        return;
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    swp.fl = minimised ? SWP_MINIMIZE : SWP_RESTORE;
    Deliver(client, WM_MINMAXFRAME, MPFROMP(&swp), nullptr);
}

} // namespace pm

using namespace pm;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE, ULONG idResources, PHWND phwndClient)
{
    EnsureWindowSystem();
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    const ClassInfo *clientClass = nullptr;
    if (!FindClientClass(pszClientClass, clientClass))
        return NULLHANDLE;
    SWP task{};
    WinQueryTaskSizePos(1, 0, &task);
    void *clientNative = nullptr;
    void *frameNative = wn::CreateFrame(
        Widen437(pszTitle), (fcf & FCF_TITLEBAR) != 0, (fcf & FCF_SYSMENU) != 0, (fcf & FCF_MINBUTTON) != 0,
        ToNative(task.x), NativeTopFromBottom(ToNative(task.y), ToNative(task.cy)), ToNative(task.cx),
        ToNative(task.cy), &clientNative);
    if (!frameNative)
        return NULLHANDLE;
    HWND frame = CreateWindowRecord(WindowKind::Frame, hwndParent ? hwndParent : HWND_DESKTOP, NULLHANDLE,
                                    idResources, flStyle, FrameProc, frameNative);
    Find(frame)->text = pszTitle ? pszTitle : "";
    HWND client = NULLHANDLE;
    if (clientClass)
        client = CreateWindowRecord(WindowKind::Client, frame, frame, FID_CLIENT,
                                    styleClient | clientClass->style, clientClass->proc, clientNative);
    HWND notify = client ? client : frame;
    if (fcf & FCF_SYSMENU)
        CreateSystemMenu(frame, notify, (fcf & FCF_MINBUTTON) != 0);
    if (fcf & FCF_MENU)
        CreateActionBar(frame, notify, WinFindMenuTemplate(idResources));

    if (client && LONGFROMMR(Deliver(client, WM_CREATE, nullptr, nullptr)) != 0) {
        // The client refused to be created.
        DestroyWindowTree(frame);
        return NULLHANDLE;
    }
    if (phwndClient)
        *phwndClient = client;
    if ((flStyle & WS_VISIBLE) && Find(frame)) {
        wn::Show(frameNative, true);
        wn::Activate(frameNative);
    }
    return frame;
}

ULONG WinQueryTaskSizePos(HAB, ULONG, PSWP pswp)
{
    ScreenSize screen = Screen();
    // A cascade position near the top left of the screen, with a modest
    // size; the program moves and sizes its frame itself.
    *pswp = SWP{};
    pswp->cx = std::min<LONG>(640, screen.cx);
    pswp->cy = std::min<LONG>(480, screen.cy);
    pswp->x = 32;
    pswp->y = screen.cy - (32 + pswp->cy);
    pswp->fl = SWP_SIZE | SWP_MOVE;
    return 0;
}
