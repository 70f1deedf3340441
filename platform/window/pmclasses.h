// Inside the window layer: what every backend's frames share: the window
// classes WinRegisterClass keeps, and the frame's own procedure.
#pragma once

#include "platform/window/pminternal.h"

namespace pm
{

struct ClassInfo {
    PFNWP proc;
    ULONG style;
};
// The client class WinCreateStdWindow names: `clientClass` is the class
// registered under `name`, null when no name is given; false when the
// name is not registered.
bool FindClientClass(PCSZ name, const ClassInfo *&clientClass);
// The frame's own procedure: what the program sends the frame goes on to
// the client.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm
