// The dialog manager's part that every backend shares (pmdlgmanager.h).
#include "platform/window/pmdlgmanager.h"
#include "platform/window/backend.h"

namespace pm
{
namespace
{

// Tab reaches the WS_TABSTOP controls and, after them in template order,
// the controls that only show something (read-only entry fields, list boxes
// without a tab stop): a screen reader user hears a figure only where the
// focus can go. They never take the first focus.
bool TabReaches(HWND control)
{
    const WindowRecord *r = Find(control);
    if (!r)
        return false;
    if (r->style & WS_TABSTOP)
        return true;
    return (r->kind == WindowKind::Entry && (r->style & ES_READONLY)) || r->kind == WindowKind::ListBox;
}

HWND DefaultButton(const DialogState *d)
{
    for (HWND c : d->controls) {
        WindowRecord *r = Find(c);
        if (r && r->kind == WindowKind::Button && (r->style & BS_DEFAULT) && WinIsWindowEnabled(c))
            return c;
    }
    return NULLHANDLE;
}

// Moves among the focusable controls of [first, last) in `direction`,
// starting after `from`; only the controls Tab reaches count when `tabStops`.
void Walk(const DialogState *d, std::size_t first, std::size_t last, HWND from, int direction, bool tabStops)
{
    std::size_t n = last - first;
    if (n == 0)
        return;
    std::size_t start = n - 1; // from nothing: the first (forward) or last (backward)
    if (direction < 0)
        start = 0;
    for (std::size_t i = first; i < last; ++i)
        if (d->controls[i] == from)
            start = i - first;
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t k = (start + n + static_cast<std::size_t>(direction) * step) % n;
        HWND c = d->controls[first + k];
        if (CanTakeFocus(c) && (!tabStops || TabReaches(c))) {
            FocusFromKey(c, direction, tabStops);
            return;
        }
    }
}

void MoveInGroup(HWND dialog, HWND from, int direction)
{
    DialogState *d = DialogStateOf(dialog);
    std::size_t index = d->controls.size();
    for (std::size_t i = 0; i < d->controls.size(); ++i)
        if (d->controls[i] == from)
            index = i;
    if (index == d->controls.size())
        return;
    std::size_t first = index;
    while (first > 0 && !(Find(d->controls[first])->style & WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < d->controls.size() && !(Find(d->controls[last])->style & WS_GROUP))
        ++last;
    Walk(d, first, last, from, direction, false);
}

} // namespace

DialogState *DialogStateOf(HWND dialog)
{
    return ExtraOf<DialogState>(dialog);
}

bool DialogInitialising(HWND hwnd)
{
    DialogState *d = DialogStateOf(hwnd);
    return d && d->initialising;
}

void Notify(HWND control, USHORT code)
{
    WindowRecord *r = Find(control);
    if (!r)
        return;
    if (DialogState *d = DialogStateOf(r->owner); d && !d->notifying)
        return;
    Deliver(r->owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(r->id), code), MPFROMHWND(control));
}

HWND FirstTabStop(const DialogState *d, bool (*focusable)(HWND control))
{
    for (HWND c : d->controls)
        if (focusable(c) && (Find(c)->style & WS_TABSTOP))
            return c;
    return NULLHANDLE;
}

void MoveDialogFocus(HWND dialog, HWND from, int direction)
{
    if (DialogState *d = DialogStateOf(dialog))
        Walk(d, 0, d->controls.size(), from, direction, true);
}

bool DialogKey(HWND dialog, HWND focus, DialogKeyName key)
{
    DialogState *d = DialogStateOf(dialog);
    if (!d)
        return false;
    WindowRecord *f = Find(focus);
    WindowKind kind = f ? f->kind : WindowKind::Dialog;
    switch (key) {
    case DialogKeyName::Tab:
        MoveDialogFocus(dialog, focus, +1);
        return true;
    case DialogKeyName::Backtab:
        MoveDialogFocus(dialog, focus, -1);
        return true;
    case DialogKeyName::Enter:
        if (kind == WindowKind::Button)
            PressButton(focus);
        else if (kind == WindowKind::ListBox)
            Notify(focus, LN_ENTER);
        else if (HWND def = DefaultButton(d))
            PressButton(def);
        return true;
    case DialogKeyName::Escape:
        Deliver(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    case DialogKeyName::Left:
    case DialogKeyName::Right:
        if (kind == WindowKind::Entry || kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, key == DialogKeyName::Right ? +1 : -1);
        return true;
    case DialogKeyName::Up:
    case DialogKeyName::Down:
        if (kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, key == DialogKeyName::Down ? +1 : -1);
        return true;
    }
    return false;
}

} // namespace pm

using namespace pm;

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    DialogState *d = DialogStateOf(hwndDlg);
    if (!d)
        return FALSE;
    if (!d->dismissed) {
        d->dismissed = true;
        d->result = usResult;
        // The owner is enabled before the dialog leaves the screen, as
        // Windows ends its own dialogs: the window manager may offer the
        // owner the focus as soon as the dialog goes (under Wine with an X
        // window manager, an owner still disabled then refuses it, and
        // nothing has the focus).
        if (HWND owner = d->disabledOwner) {
            d->disabledOwner = NULLHANDLE;
            if (Find(owner))
                WinEnableWindow(owner, TRUE);
        }
        // The dialog leaves the screen at once; its window ends when
        // WinDlgBox returns.
        HideDialog(hwndDlg);
    }
    return TRUE;
}
