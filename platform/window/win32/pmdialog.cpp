// Dialogs: WinDlgBox and the dialog manager's keys.
//
// WinDlgBox turns the template into a DialogSpec (pixels from dialog units
// by the screen class, fonts, control kinds), has the Windows side make the
// dialog hidden from an in-memory dialog template, and gives each control a
// window record. Then it runs the dialog as the Qt backend does: WM_INITDLG
// while hidden, shown and activated, a nested loop until WinDismissDlg. An
// owner other than the desktop is disabled meanwhile.
//
// Keys: Tab and Backtab walk the WS_TABSTOP controls and those that only
// show (read-only fields, lists without a tab stop); arrows walk the
// controls of a WS_GROUP; Enter presses the focused push button, tells a
// focused list box (LN_ENTER), or else presses the BS_DEFAULT button;
// Escape sends WM_COMMAND DID_CANCEL.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

struct DialogExtra : WindowExtra {
    bool initialising = false;
    bool notifying = false;
    bool dismissed = false;
    ULONG result = DID_ERROR;
    HWND firstFocus = NULLHANDLE;
    std::vector<HWND> controls; // template order
};

std::vector<HWND> running; // the dialogs whose loops run, innermost last

DialogExtra *DialogOf(HWND hwnd)
{
    return ExtraOf<DialogExtra>(hwnd);
}

bool Focusable(HWND control)
{
    WindowRecord *r = Find(control);
    if (!r || !r->native)
        return false;
    if (r->kind != WindowKind::Entry && r->kind != WindowKind::ListBox && r->kind != WindowKind::Button)
        return false;
    return wn::IsEnabled(r->native) && wn::IsVisible(r->native);
}

bool FocusableHidden(HWND control)
{
    // While the dialog is still hidden, its controls count as shown when
    // their template shows them.
    WindowRecord *r = Find(control);
    if (!r || !r->native)
        return false;
    if (r->kind != WindowKind::Entry && r->kind != WindowKind::ListBox && r->kind != WindowKind::Button)
        return false;
    return wn::IsEnabled(r->native) && (r->style & WS_VISIBLE);
}

bool TabReaches(HWND control)
{
    const WindowRecord *r = Find(control);
    if (!r)
        return false;
    if (r->style & WS_TABSTOP)
        return true;
    return (r->kind == WindowKind::Entry && (r->style & ES_READONLY)) || r->kind == WindowKind::ListBox;
}

HWND FirstTabStop(const DialogExtra *d)
{
    for (HWND c : d->controls)
        if (FocusableHidden(c) && (Find(c)->style & WS_TABSTOP))
            return c;
    return NULLHANDLE;
}

HWND DefaultButton(const DialogExtra *d)
{
    for (HWND c : d->controls) {
        WindowRecord *r = Find(c);
        if (r && r->kind == WindowKind::Button && (r->style & BS_DEFAULT) && r->native &&
            wn::IsEnabled(r->native))
            return c;
    }
    return NULLHANDLE;
}

void FocusControl(HWND control, bool selectAll)
{
    WindowRecord *r = Find(control);
    if (!r || !r->native)
        return;
    wn::Focus(r->native);
    // A field typed into has its text selected when Tab reaches it, a
    // read-only figure not: there is nothing to type over.
    if (r->kind == WindowKind::Entry)
        wn::EditSelect(r->native, selectAll && !(r->style & ES_READONLY) ? 0 : 0,
                       selectAll && !(r->style & ES_READONLY) ? -1 : 0);
}

void Walk(const DialogExtra *d, std::size_t first, std::size_t last, HWND from, int direction, bool tabStops)
{
    std::size_t n = last - first;
    if (n == 0)
        return;
    std::size_t start = n - 1;
    if (direction < 0)
        start = 0;
    for (std::size_t i = first; i < last; ++i)
        if (d->controls[i] == from)
            start = i - first;
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t k = (start + n + static_cast<std::size_t>(direction) * step) % n;
        HWND c = d->controls[first + k];
        if (Focusable(c) && (!tabStops || TabReaches(c))) {
            FocusControl(c, tabStops);
            return;
        }
    }
}

void MoveInGroup(HWND dialog, HWND from, int direction)
{
    DialogExtra *d = DialogOf(dialog);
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

bool ClassIs(PCSZ a, PCSZ b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// A font from a presentation parameter "N.Face": "System VIO" is the
// character-cell font at sizes that grow with N, as in the Qt backend.
void *FontFromNameSize(const char *nameSize)
{
    char *end = nullptr;
    long size = std::strtol(nameSize, &end, 10);
    static constexpr int pixelsBySize[] = {7, 7, 8, 10, 11, 12};
    const int pixels = size < 0    ? 7
                       : size <= 5 ? pixelsBySize[size]
                                   : static_cast<int>(std::min(size, 40L)) + 7;
    const bool fixed = end && *end == '.' && std::strcmp(end + 1, "System VIO") == 0;
    // Windows' font heights are cell heights: the character-cell font of
    // `pixels` keeps its advance near 0.6 of it.
    const int native = static_cast<int>(std::lround(pixels * Scale()));
    return wn::FontOf(fixed ? native : std::max(native, DialogFontPixels()), fixed);
}

wn::ControlSpec SpecOf(const DlgItemTemplate &item, int dialogHeight)
{
    wn::ControlSpec c;
    double ux = DialogUnitX(), uy = DialogUnitY();
    c.x = static_cast<int>(std::lround(item.x * ux));
    c.y = dialogHeight - static_cast<int>(std::lround((item.y + item.cy) * uy));
    c.cx = static_cast<int>(std::lround(item.cx * ux));
    c.cy = static_cast<int>(std::lround(item.cy * uy));
    c.id = item.id;
    c.text = Widen437(item.text);
    c.visible = (item.style & WS_VISIBLE) != 0;
    c.disabled = (item.style & WS_DISABLED) != 0;
    c.tabStop = (item.style & WS_TABSTOP) != 0 ||
                (item.style & ES_READONLY && ClassIs(item.windowClass, WC_ENTRYFIELD));
    c.group = (item.style & WS_GROUP) != 0;
    if (item.fontNameSize)
        c.font = FontFromNameSize(item.fontNameSize);
    if (ClassIs(item.windowClass, WC_STATIC)) {
        if ((item.style & 0x000F) == SS_ICON) {
            c.kind = wn::Control::Icon;
            const char *name = item.text ? item.text : "";
            if (const ImageTemplate *icon =
                    WinFindIcon(name[0] == '#' ? std::strtoul(name + 1, nullptr, 10) : 0)) {
                c.icon = icon->bytes;
                c.iconSize = icon->size;
            }
        } else {
            c.kind = wn::Control::Static;
            c.align = (item.style & DT_CENTER) ? 1 : (item.style & DT_RIGHT) ? 2 : 0;
            c.verticalCentre = (item.style & DT_VCENTER) != 0;
            c.wordBreak = (item.style & DT_WORDBREAK) != 0;
        }
    } else if (ClassIs(item.windowClass, WC_ENTRYFIELD)) {
        c.kind = wn::Control::Edit;
        c.align = (item.style & ES_CENTER) ? 1 : (item.style & ES_RIGHT) ? 2 : 0;
        c.readOnly = (item.style & ES_READONLY) != 0;
        c.password = (item.style & ES_UNREADABLE) != 0;
        c.border = (item.style & ES_MARGIN) != 0;
        if (c.border) {
            // The margin lies around the text area the template gives.
            const int margin = ToNative(3);
            c.x -= margin;
            c.y -= margin;
            c.cx += 2 * margin;
            c.cy += 2 * margin;
        }
    } else if (ClassIs(item.windowClass, WC_LISTBOX)) {
        // A list in the character-cell font holds round lines, by the
        // thousand: a virtual list over the list store.
        const bool lines = item.fontNameSize && std::strstr(item.fontNameSize, "System VIO");
        c.kind = lines ? wn::Control::VirtualList : wn::Control::ListBox;
        c.horizontalScroll = (item.style & LS_HORZSCROLL) != 0;
    } else {
        c.kind = wn::Control::Button;
        c.text = MnemonicText(item.text);
        c.isDefault = (item.style & BS_DEFAULT) != 0;
    }
    return c;
}

// Builds the dialog of template t, hidden, with its controls in template
// order; nothing is sent to its procedure yet.
HWND BuildDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DlgTemplate *t)
{
    wn::DialogSpec spec;
    spec.titled = (t->frameFlags & FCF_TITLEBAR) != 0;
    spec.systemMenu = (t->frameFlags & FCF_SYSMENU) != 0;
    spec.title = Widen437(t->title);
    spec.cx = static_cast<int>(std::lround(t->cx * DialogUnitX()));
    spec.cy = static_cast<int>(std::lround(t->cy * DialogUnitY()));
    spec.x = static_cast<int>(std::lround(t->x * DialogUnitX()));
    spec.y = NativeTopFromBottom(static_cast<int>(std::lround(t->y * DialogUnitY())), spec.cy);
    spec.font = wn::FontOf(DialogFontPixels(), false);
    for (std::size_t i = 0; i < t->count; ++i)
        spec.controls.push_back(SpecOf(t->items[i], spec.cy));
    void *native = wn::CreateDialogFrom(spec, NativeOf(TopLevelOf(hwndOwner)));
    if (!native)
        return NULLHANDLE;
    HWND parent = hwndParent ? hwndParent : HWND_DESKTOP;
    HWND dialog =
        CreateWindowRecord(WindowKind::Dialog, parent, hwndOwner, t->id, t->style, pfnDlgProc, native);
    auto extra = std::make_unique<DialogExtra>();
    DialogExtra *d = extra.get();
    Find(dialog)->extra = std::move(extra);
    Find(dialog)->text = t->title ? t->title : "";
    if (t->frameFlags & FCF_SYSMENU)
        CreateSystemMenu(dialog, dialog, false);
    for (std::size_t i = 0; i < t->count; ++i)
        if (HWND c = AdoptControl(dialog, t->items[i], wn::ControlOf(native, t->items[i].id)))
            d->controls.push_back(c);
    NameForScreenReaders(dialog);
    return dialog;
}

ULONG RunDialog(HWND dialog, HWND hwndOwner, PVOID pCreateParams)
{
    void *native = NativeOf(dialog);
    DialogExtra *d = DialogOf(dialog);

    HWND ownerTop = TopLevelOf(hwndOwner);
    bool ownerDisabledHere = false;
    if (void *o = NativeOf(ownerTop); o && wn::IsEnabled(o)) {
        WinEnableWindow(ownerTop, FALSE);
        ownerDisabledHere = true;
    }
    HWND previouslyActive = ActiveTopLevel();

    d->initialising = true;
    d->notifying = true;
    HWND first = FirstTabStop(d);
    d->firstFocus = first;
    MRESULT init = Deliver(dialog, WM_INITDLG, MPFROMHWND(first), pCreateParams);
    if ((d = DialogOf(dialog)) != nullptr) {
        d->initialising = false;
        if (LONGFROMMR(init) != FALSE && d->firstFocus == first)
            d->firstFocus = NULLHANDLE; // the procedure placed the focus itself
        if (LONGFROMMR(init) == FALSE && !Find(d->firstFocus))
            d->firstFocus = FirstTabStop(d);
    }

    running.push_back(dialog);
    if (d && !d->dismissed) {
        wn::Show(native, true);
        wn::Activate(native);
        if (HWND f = d->firstFocus)
            FocusControl(f, true);
        if (Hooks().dialogShown && DialogOf(dialog) && !DialogOf(dialog)->dismissed)
            Hooks().dialogShown(dialog);
    }

    {
        NestedLoopScope scope;
        unsigned abandon = 0;
        int timeout = Hooks().dialogTimeout ? Hooks().dialogTimeout() : 0;
        if (timeout > 0)
            abandon = wn::StartTimer(static_cast<unsigned>(timeout));
        for (;;) {
            d = DialogOf(dialog);
            if (!d || d->dismissed)
                break;
            if (abandon && wn::TimerExpired(abandon)) {
                if (Hooks().dialogAbandoned)
                    Hooks().dialogAbandoned(dialog, Find(dialog)->text);
                WinDismissDlg(dialog, DID_CANCEL);
                continue;
            }
            if (DeliverOnePosted())
                continue;
            if (!wn::PumpNative(true)) {
                // Windows is ending the session: the dialog ends as cancelled.
                WinDismissDlg(dialog, DID_CANCEL);
            }
        }
        wn::StopTimer(abandon);
    }
    running.pop_back();

    ULONG result = d ? d->result : DID_ERROR;
    if (ownerDisabledHere && Find(ownerTop))
        WinEnableWindow(ownerTop, TRUE);
    // Nothing of the dialog outlives the call: its window records and its
    // native windows go now.
    if (Find(dialog))
        DestroyWindowTree(dialog);
    ReturnFocus(previouslyActive, ownerTop);
    return result;
}

} // namespace

bool DialogInitialising(HWND hwnd)
{
    DialogExtra *d = DialogOf(hwnd);
    return d && d->initialising;
}

void SetDialogFirstFocus(HWND dialog, HWND control)
{
    if (DialogExtra *d = DialogOf(dialog))
        d->firstFocus = control;
}

HWND RunningDialog()
{
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (Find(*it))
            return *it;
    return NULLHANDLE;
}

void Notify(HWND control, USHORT code)
{
    WindowRecord *r = Find(control);
    if (!r)
        return;
    if (DialogExtra *d = DialogOf(r->owner); d && !d->notifying)
        return;
    Deliver(r->owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(r->id), code), MPFROMHWND(control));
}

bool HandleDialogKey(HWND dialog, HWND focus, int keyCode)
{
    DialogExtra *d = DialogOf(dialog);
    if (!d)
        return false;
    const auto key = static_cast<wn::Key>(keyCode);
    WindowRecord *f = Find(focus);
    WindowKind kind = f ? f->kind : WindowKind::Dialog;
    switch (key) {
    case wn::Key::Tab:
        MoveDialogFocusFrom(dialog, focus, +1);
        return true;
    case wn::Key::Backtab:
        MoveDialogFocusFrom(dialog, focus, -1);
        return true;
    case wn::Key::Enter:
        if (kind == WindowKind::Button)
            PressButton(focus);
        else if (kind == WindowKind::ListBox)
            Notify(focus, LN_ENTER);
        else if (HWND def = DefaultButton(d))
            PressButton(def);
        return true;
    case wn::Key::Escape:
        Deliver(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    case wn::Key::Left:
    case wn::Key::Right:
        if (kind == WindowKind::Entry || kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, key == wn::Key::Right ? +1 : -1);
        return true;
    case wn::Key::Up:
    case wn::Key::Down:
        if (kind == WindowKind::ListBox)
            return false;
        MoveInGroup(dialog, focus, key == wn::Key::Down ? +1 : -1);
        return true;
    default:
        return false;
    }
}

void MoveDialogFocusFrom(HWND dialog, HWND from, int direction)
{
    if (DialogExtra *d = DialogOf(dialog))
        Walk(d, 0, d->controls.size(), from, direction, true);
}

} // namespace pm

using namespace pm;

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg, PVOID pCreateParams)
{
    EnsureWindowSystem();
    const DlgTemplate *t = WinFindDlgTemplate(idDlg);
    if (!t || !pfnDlgProc)
        return DID_ERROR;
    HWND dialog = BuildDialog(hwndParent, hwndOwner, pfnDlgProc, t);
    if (!dialog)
        return DID_ERROR;
    return RunDialog(dialog, hwndOwner, pCreateParams);
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    DialogExtra *d = DialogOf(hwndDlg);
    if (!d)
        return FALSE;
    if (!d->dismissed) {
        d->dismissed = true;
        d->result = usResult;
        // The dialog leaves the screen at once; its window ends when
        // WinDlgBox returns.
        if (void *w = NativeOf(hwndDlg))
            wn::Show(w, false);
    }
    return TRUE;
}
