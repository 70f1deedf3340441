// Dialogs: WinDlgBox and the dialog manager's keys.
//
// A dialog is its template turned into a DialogSpec (pixels from dialog
// units by the screen class, fonts, control kinds), made hidden by the
// Windows side from an in-memory dialog template, each control given a
// window record; the run (WM_INITDLG, the owner disabled, the nested loop,
// the test hooks) is the core's (pmdlgrun.cpp). The first focus waits,
// as the procedure may move it, until the dialog is shown.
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

struct DialogExtra : DialogState {
    // The control that takes the focus once the dialog is shown.
    HWND firstFocus = NULLHANDLE;
};

DialogExtra *DialogOf(HWND hwnd)
{
    return ExtraOf<DialogExtra>(hwnd);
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

void FocusControl(HWND control, bool selectAll)
{
    WindowRecord *r = Find(control);
    if (!r || !r->native)
        return;
    wn::Focus(r->native);
    // A field typed into has its text selected when Tab reaches it, a
    // read-only figure not: there is nothing to type over.
    if (r->kind == WindowKind::Entry)
        wn::EditSelect(r->native, 0, selectAll && !(r->style & ES_READONLY) ? -1 : 0);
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

} // namespace

void EnsureDialogSystem()
{
    EnsureWindowSystem();
}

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

bool CanTakeFirstFocus(HWND control)
{
    return FocusableHidden(control);
}

void SetFirstFocus(HWND dialog, HWND control)
{
    SetDialogFirstFocus(dialog, control);
}

void FirstFocusAfterInit(HWND dialog, HWND first, bool placed)
{
    DialogExtra *d = DialogOf(dialog);
    if (placed && d->firstFocus == first)
        d->firstFocus = NULLHANDLE; // the procedure placed the focus itself
    if (!placed && !Find(d->firstFocus))
        d->firstFocus = FirstTabStop(d, FocusableHidden);
}

void ShowDialog(HWND dialog)
{
    void *native = NativeOf(dialog);
    wn::Show(native, true);
    wn::Activate(native);
    if (HWND f = DialogOf(dialog)->firstFocus)
        FocusControl(f, true);
}

namespace
{

struct Win32DialogRun : DialogRun {
    HWND previous = NULLHANDLE; // the window active before it
    HWND owner = NULLHANDLE;
};

} // namespace

std::unique_ptr<DialogRun> BeginDialogRun(HWND, HWND ownerTop)
{
    auto run = std::make_unique<Win32DialogRun>();
    run->previous = ActiveTopLevel();
    run->owner = ownerTop;
    return run;
}

void EndDialogRun(HWND dialog, std::unique_ptr<DialogRun> base)
{
    auto *run = static_cast<Win32DialogRun *>(base.get());
    // Nothing of the dialog outlives the call: its window records and its
    // native windows go now.
    if (Find(dialog))
        DestroyWindowTree(dialog);
    ReturnFocus(run->previous, run->owner);
}

void SetDialogFirstFocus(HWND dialog, HWND control)
{
    if (DialogExtra *d = DialogOf(dialog))
        d->firstFocus = control;
}

bool CanTakeFocus(HWND control)
{
    WindowRecord *r = Find(control);
    if (!r || !r->native)
        return false;
    if (r->kind != WindowKind::Entry && r->kind != WindowKind::ListBox && r->kind != WindowKind::Button)
        return false;
    return wn::IsEnabled(r->native) && wn::IsVisible(r->native);
}

void FocusFromKey(HWND control, int, bool tabStops)
{
    FocusControl(control, tabStops);
}

void HideDialog(HWND dialog)
{
    if (void *w = NativeOf(dialog))
        wn::Show(w, false);
}

bool HandleDialogKey(HWND dialog, HWND focus, int keyCode)
{
    switch (static_cast<wn::Key>(keyCode)) {
    case wn::Key::Tab:
        return DialogKey(dialog, focus, DialogKeyName::Tab);
    case wn::Key::Backtab:
        return DialogKey(dialog, focus, DialogKeyName::Backtab);
    case wn::Key::Enter:
        return DialogKey(dialog, focus, DialogKeyName::Enter);
    case wn::Key::Escape:
        return DialogKey(dialog, focus, DialogKeyName::Escape);
    case wn::Key::Left:
        return DialogKey(dialog, focus, DialogKeyName::Left);
    case wn::Key::Right:
        return DialogKey(dialog, focus, DialogKeyName::Right);
    case wn::Key::Up:
        return DialogKey(dialog, focus, DialogKeyName::Up);
    case wn::Key::Down:
        return DialogKey(dialog, focus, DialogKeyName::Down);
    default:
        return false;
    }
}

} // namespace pm
