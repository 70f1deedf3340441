// Dialog controls on the contract's side: the records of static text,
// icons, entry fields and push buttons, the messages they answer, and what
// their native windows report.
//
// Entry fields take only characters code page 437 holds, printable ones
// (no bytes 1 to 31 in any form): a typed character is refused before the
// field sees it, and a paste is cleaned when the field reports its change.
// A field with ES_AUTOTAB that reaches its limit by typing moves the focus
// on. Screen readers name an entry field or list box by the static text
// just before it, which Windows' standard controls do by themselves when,
// as here, the label comes just before its field among the dialog's
// windows; the description the program gives is kept for the window.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/system/cp437.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

struct EntryExtra : WindowExtra {
    bool changed = false;
    bool cleaning = false;
    bool typed = false; // the change comes from a key typed into it
    int limit = ENTRYFIELD_DEFAULT_LIMIT;
};

std::map<HWND, std::string> descriptions;
// Each frame's unseen status bar object, made with its first status.
std::map<HWND, void *> statusObjects;

MRESULT StaticProc(HWND, ULONG, MPARAM, MPARAM)
{
    return nullptr;
}

MRESULT ButtonProc(HWND, ULONG, MPARAM, MPARAM)
{
    return nullptr;
}

bool Printable437(wchar_t c)
{
    return c >= 0x20 && c != 0x7F && UnicodeToCp437(static_cast<char32_t>(c)) >= 0x20;
}

MRESULT EntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM)
{
    WindowRecord *r = Find(hwnd);
    auto *e = ExtraOf<EntryExtra>(hwnd);
    if (!r || !e || !r->native)
        return nullptr;
    switch (msg) {
    case EM_SETTEXTLIMIT:
        e->limit = std::max(0, static_cast<int>(static_cast<SHORT>(SHORT1FROMMP(mp1))));
        wn::EditSetLimit(r->native, e->limit);
        return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED: {
        bool was = e->changed;
        e->changed = false;
        return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_SETSEL:
        wn::EditSelect(r->native, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case EM_SETREADONLY: {
        bool was = wn::EditReadOnly(r->native);
        wn::EditSetReadOnly(r->native, LONGFROMMP(mp1) != 0);
        return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_QUERYREADONLY:
        return MRFROMLONG(wn::EditReadOnly(r->native) ? TRUE : FALSE);
    default:
        return nullptr;
    }
}

// The entry field's text changed: a paste cleaned of what code page 437
// lacks, then EN_CHANGE, then auto-tab when typing filled it.
void EntryChanged(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    auto *e = ExtraOf<EntryExtra>(hwnd);
    if (!r || !e || e->cleaning)
        return;
    std::wstring text = wn::GetText(r->native);
    std::wstring kept;
    for (wchar_t c : text)
        if (Printable437(c))
            kept += c;
    if (kept.size() > static_cast<std::size_t>(e->limit))
        kept.resize(static_cast<std::size_t>(e->limit));
    if (kept != text) {
        e->cleaning = true;
        wn::SetText(r->native, kept);
        wn::EditSelect(r->native, static_cast<int>(kept.size()), static_cast<int>(kept.size()));
        e->cleaning = false;
    }
    e->changed = true;
    bool typed = e->typed;
    e->typed = false;
    Notify(hwnd, EN_CHANGE);
    if ((r = Find(hwnd)) && typed && (r->style & ES_AUTOTAB) &&
        static_cast<int>(kept.size()) >= ExtraOf<EntryExtra>(hwnd)->limit)
        MoveDialogFocus(r->owner, hwnd, +1);
}

} // namespace

void InitialiseControls()
{
    wn::InitialiseCommonControls();
}

HWND AdoptControl(HWND dialog, const DlgItemTemplate &item, void *native)
{
    if (!native)
        return NULLHANDLE;
    const std::string windowClass = item.windowClass ? item.windowClass : "";
    HWND h = NULLHANDLE;
    if (windowClass == WC_STATIC) {
        h = CreateWindowRecord(WindowKind::Static, dialog, dialog, item.id, item.style, StaticProc, native);
        Find(h)->text = item.text ? item.text : "";
    } else if (windowClass == WC_ENTRYFIELD) {
        h = CreateWindowRecord(WindowKind::Entry, dialog, dialog, item.id, item.style, EntryProc, native);
        Find(h)->extra = std::make_unique<EntryExtra>();
        wn::EditSetLimit(native, ENTRYFIELD_DEFAULT_LIMIT);
    } else if (windowClass == WC_LISTBOX) {
        h = AdoptListBox(dialog, item, native);
    } else {
        h = CreateWindowRecord(WindowKind::Button, dialog, dialog, item.id, item.style, ButtonProc, native);
        Find(h)->text = item.text ? item.text : "";
    }
    return h;
}

void SetEntryText(HWND entry, const std::string &cp437)
{
    WindowRecord *r = Find(entry);
    if (!r || !r->native)
        return;
    if (auto *e = ExtraOf<EntryExtra>(entry))
        e->typed = false; // a change the program makes never moves the focus on
    wn::SetText(r->native, Widen437(cp437));
    // A figure's cursor rests at its start, from where a screen reader
    // reads the whole line when the focus comes.
    if (r->style & ES_READONLY)
        wn::EditSelect(r->native, 0, 0);
}

void PressButton(HWND button)
{
    WindowRecord *r = Find(button);
    if (!r || !r->native || !wn::IsEnabled(r->native))
        return;
    Deliver(r->owner, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(r->id)),
            MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

namespace
{

// A label's text as it is read: blanks at its ends dropped, runs of them one.
std::string Simplified(const std::string &text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

void NameForScreenReaders(HWND dialog)
{
    // Each field and list is named by the static text just before it, a
    // list without one by its dialog's title. A dialog without a title bar
    // that shows a message (static texts naming no field) is an alert named
    // and described by it, never by the template's title, which nobody
    // sees; any other dialog is a dialog.
    WindowRecord *d = Find(dialog);
    if (!d || !d->native)
        return;
    const DlgTemplate *t = WinFindDlgTemplate(d->id);
    const bool titled = t && (t->frameFlags & FCF_TITLEBAR);
    std::string message;
    const WindowRecord *label = nullptr;
    auto add = [&message](const WindowRecord *r) {
        if (!message.empty())
            message += ' ';
        message += Simplified(r->text);
    };
    for (HWND c : d->children) {
        const WindowRecord *r = Find(c);
        if (!r)
            continue;
        if (r->kind == WindowKind::Entry || r->kind == WindowKind::ListBox) {
            if (r->native) {
                if (label)
                    wn::GiveAccessibleName(r->native, Widen437(Simplified(label->text)));
                else if (r->kind == WindowKind::ListBox && titled)
                    wn::GiveAccessibleName(r->native, Widen437(d->text));
            }
            label = nullptr;
            continue;
        }
        if (label)
            add(label);
        label = r->kind == WindowKind::Static && (r->style & 0x000F) != SS_ICON ? r : nullptr;
    }
    if (label)
        add(label);
    if (!titled && !message.empty()) {
        const std::wstring text = Widen437(message);
        wn::SetAccessibleName(d->native, text);
        wn::GiveAccessibleDescription(d->native, text);
        wn::GiveAccessibleRole(d->native, wn::AccessibleRole::Alert);
    } else {
        wn::GiveAccessibleRole(d->native, wn::AccessibleRole::Dialog);
    }
}

void SetAccessibleDescription(HWND hwnd, const std::string &cp437)
{
    descriptions[hwnd] = cp437;
    // A frame's status: its client (which holds the focus, and shows no
    // text of its own) is named by it, and the change is announced.
    // A frame's status is also its description, its client's, and the name
    // of its status object.
    WindowRecord *r = Find(hwnd);
    if (!r || !r->native)
        return;
    const std::wstring text = Widen437(cp437);
    wn::GiveAccessibleDescription(r->native, text);
    if (r->kind == WindowKind::Frame) {
        if (void *client = NativeOf(WinWindowFromID(hwnd, FID_CLIENT))) {
            wn::SetAccessibleName(client, text);
            wn::GiveAccessibleDescription(client, text);
        }
        auto it = statusObjects.find(hwnd);
        if (it == statusObjects.end() || wn::ParentOf(it->second) != r->native)
            it = statusObjects.insert_or_assign(hwnd, wn::MakeStatusObject(r->native)).first;
        if (it->second)
            wn::GiveAccessibleName(it->second, text);
    }
}

std::string AccessibleDescription(HWND hwnd)
{
    auto it = descriptions.find(hwnd);
    return (it == descriptions.end() || !Find(hwnd)) ? std::string() : it->second;
}

// ---- events of controls ----------------------------------------------------------

bool ControlEvent(HWND hwnd, wn::Event event)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return false;
    switch (r->kind) {
    case WindowKind::Button:
        if (event == wn::Event::Clicked)
            PressButton(hwnd);
        return true;
    case WindowKind::Entry:
        if (event == wn::Event::Changed)
            EntryChanged(hwnd);
        else if (event == wn::Event::FocusIn)
            Notify(hwnd, EN_SETFOCUS);
        else if (event == wn::Event::FocusOut)
            Notify(hwnd, EN_KILLFOCUS);
        return true;
    case WindowKind::ListBox:
        ListBoxEvent(hwnd, event);
        return true;
    default:
        return false;
    }
}

bool EntryAccepts(HWND hwnd, wchar_t c)
{
    WindowRecord *r = Find(hwnd);
    auto *e = ExtraOf<EntryExtra>(hwnd);
    if (!r || !e || r->kind != WindowKind::Entry)
        return true;
    if (!Printable437(c))
        return false;
    e->typed = true;
    return true;
}

// ---- positions of child windows ------------------------------------------------------

void ChildRect(HWND child, LONG &x, LONG &y, LONG &cx, LONG &cy)
{
    WindowRecord *r = Find(child);
    void *parent = r ? NativeOf(r->parent) : nullptr;
    int left = 0, top = 0, width = 0, height = 0, pcx = 0, pcy = 0;
    if (r && r->native)
        wn::ChildRect(r->native, left, top, width, height);
    if (parent)
        wn::ClientSize(parent, pcx, pcy);
    x = FromNative(left);
    y = FromNative(pcy - (top + height));
    cx = FromNative(width);
    cy = FromNative(height);
}

void PlaceChild(HWND child, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    WindowRecord *r = Find(child);
    if (!r || !r->native)
        return;
    LONG ox, oy, ocx, ocy;
    ChildRect(child, ox, oy, ocx, ocy);
    int pcx = 0, pcy = 0;
    if (void *parent = NativeOf(r->parent))
        wn::ClientSize(parent, pcx, pcy);
    int width = ToNative((fl & SWP_SIZE) ? cx : ocx);
    int height = ToNative((fl & SWP_SIZE) ? cy : ocy);
    int left = ToNative((fl & SWP_MOVE) ? x : ox);
    int bottom = ToNative((fl & SWP_MOVE) ? y : oy);
    wn::Place(r->native, left, pcy - (bottom + height), width, height, true, true);
}

} // namespace pm
