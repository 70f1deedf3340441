// WinDlgBox: a dialog's modal run, the same for every backend.
//
// The backend builds the dialog hidden from its template (BuildDialog);
// then the run disables the owner's window (modal to it alone, the desktop
// never), sends WM_INITDLG while the dialog is still hidden, shows and
// activates it (the test hook's dialogShown is called then) and runs a
// nested loop until WinDismissDlg, or until the test hook's timeout
// abandons it. The owner is enabled again as the dialog is dismissed,
// before it leaves the screen: the window manager may offer the owner the
// focus as soon as the dialog goes, and an owner still disabled then
// refuses it. Nothing of the dialog outlives the call.
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/pmdlgmanager.h"

namespace pm
{
namespace
{

std::vector<HWND> running; // the dialogs whose loops run, innermost last

ULONG RunDialog(HWND dialog, HWND hwndOwner, PVOID pCreateParams)
{
    DialogState *d = DialogStateOf(dialog);

    HWND ownerTop = TopLevelOf(hwndOwner);
    bool ownerDisabledHere = false;
    if (Find(ownerTop) && WinIsWindowEnabled(ownerTop)) {
        WinEnableWindow(ownerTop, FALSE);
        ownerDisabledHere = true;
        d->disabledOwner = ownerTop;
    }
    std::unique_ptr<DialogRun> run = BeginDialogRun(dialog, ownerTop);

    d->initialising = true;
    d->notifying = true;
    HWND first = FirstTabStop(d, CanTakeFirstFocus);
    SetFirstFocus(dialog, first);
    MRESULT init = Deliver(dialog, WM_INITDLG, MPFROMHWND(first), pCreateParams);
    if ((d = DialogStateOf(dialog)) != nullptr) {
        d->initialising = false;
        FirstFocusAfterInit(dialog, first, LONGFROMMR(init) != FALSE);
    }

    running.push_back(dialog);
    if (d && !d->dismissed) {
        ShowDialog(dialog);
        if (Hooks().dialogShown && DialogStateOf(dialog) && !DialogStateOf(dialog)->dismissed)
            Hooks().dialogShown(dialog);
    }

    {
        NestedLoopScope scope;
        unsigned abandon = 0;
        int timeout = Hooks().dialogTimeout ? Hooks().dialogTimeout() : 0;
        if (timeout > 0)
            abandon = StartTimer(static_cast<unsigned>(timeout));
        for (;;) {
            d = DialogStateOf(dialog);
            if (!d || d->dismissed)
                break;
            if (abandon && TimerExpired(abandon)) {
                if (Hooks().dialogAbandoned)
                    Hooks().dialogAbandoned(dialog, Find(dialog)->text);
                WinDismissDlg(dialog, DID_CANCEL);
                continue;
            }
            if (DeliverOnePosted())
                continue;
            if (!WaitNative()) {
                // The system is ending the session: the dialog ends as cancelled.
                WinDismissDlg(dialog, DID_CANCEL);
            }
        }
        StopTimer(abandon);
    }
    running.pop_back();

    ULONG result = d ? d->result : DID_ERROR;
    if ((d ? d->disabledOwner != NULLHANDLE : ownerDisabledHere) && Find(ownerTop))
        WinEnableWindow(ownerTop, TRUE);
    EndDialogRun(dialog, std::move(run));
    return result;
}

} // namespace

HWND RunningDialog()
{
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (Find(*it))
            return *it;
    return NULLHANDLE;
}

} // namespace pm

using namespace pm;

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg, PVOID pCreateParams)
{
    EnsureDialogSystem();
    const DlgTemplate *t = WinFindDlgTemplate(idDlg);
    if (!t || !pfnDlgProc)
        return DID_ERROR;
    HWND dialog = BuildDialog(hwndParent, hwndOwner, pfnDlgProc, t);
    if (!dialog)
        return DID_ERROR;
    return RunDialog(dialog, hwndOwner, pCreateParams);
}
