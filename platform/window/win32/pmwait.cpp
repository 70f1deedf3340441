// The window layer's side of a wait for a child program (the print and play
// commands): a modal wait. The process services call the hook installed
// here while they wait; it keeps every window painted and refuses input,
// as a modal dialog refuses it for the windows it blocks:
//   WAIT_BEGIN  our top-level windows are disabled (Windows then gives them
//               no keys, clicks or close requests) and posted messages are
//               held;
//   WAIT_STEP   pending native messages are handled: paints, timers;
//   WAIT_END    the windows are enabled again as they were, and held
//               messages are delivered again.
// Input made during the wait is dropped, not kept for later. The wait
// pointer is the caller's (SpoolReport shows it).
#include <memory>

#include "platform/system/dos.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

struct ModalWait {
    PostedMessagesHeld held;
    std::vector<void *> disabled; // the windows this wait disabled
};
std::unique_ptr<ModalWait> current;

void WaitHook(ULONG phase)
{
    switch (phase) {
    case WAIT_BEGIN: {
        current = std::make_unique<ModalWait>();
        for (HWND top : {ActiveTopLevel(), RunningDialog()})
            if (void *w = NativeOf(top); w && wn::IsEnabled(w)) {
                wn::Enable(w, false);
                current->disabled.push_back(w);
            }
        break;
    }
    case WAIT_STEP:
        wn::PumpNative(false);
        break;
    case WAIT_END:
        if (current)
            for (void *w : current->disabled)
                wn::Enable(w, true);
        current.reset();
        break;
    default:
        break;
    }
}

} // namespace

bool InputRefused()
{
    return current != nullptr;
}

void InstallModalWait()
{
    DosSetWaitHook(WaitHook);
}

} // namespace pm
