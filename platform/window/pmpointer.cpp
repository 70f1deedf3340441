// The wait-pointer scope of the window contract, over the contract's own
// pointer calls: every backend shares it.
#include "platform/window/pm.h"

PmWaitPointer::PmWaitPointer()
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
}

PmWaitPointer::~PmWaitPointer()
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}
