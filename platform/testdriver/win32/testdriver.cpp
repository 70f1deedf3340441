// The GUI test driver over the Win32 window backend's test hooks (the
// scripts, answers and spy they serve are driverstate.cpp's), and a user's
// actions as Windows input posted to the window with the focus
// (wdriver.cpp), handled by the backend's own loop.
#include "platform/testdriver/testdriver.h"

#include "platform/system/cp437.h"
#include "platform/testdriver/win32/driverinternal.h"
#include "platform/window/win32/wincore.h"

namespace pmtest
{

void Settle()
{
    pm::Pump(false);
}

namespace
{

wn::Native Control(HWND dialog, ULONG id)
{
    HWND h = WinWindowFromID(dialog, id);
    wn::Native w = pm::NativeOf(h);
    if (!w)
        Fail("no control " + std::to_string(id) + " in the dialog");
    return w;
}

// Makes the window's frame or dialog the active window, as the user's
// attention is there.
void Attend(HWND window)
{
    wn::Native top = pm::NativeOf(pm::TopLevelOf(window));
    if (top && wn::IsVisible(top) && wn::Active() != top)
        wn::Activate(top);
}

wn::Native FocusTarget(HWND dialog)
{
    if (wn::Native f = wn::Focused())
        return f;
    return pm::NativeOf(dialog);
}

void TypeByte(HWND dialog, unsigned char byte)
{
    wn::Native target = FocusTarget(dialog);
    if (!target)
        return;
    wd::PostCharacter(target, static_cast<wchar_t>(Cp437ToUnicode(byte)), false);
    Settle();
}

void Stroke(wn::Native target, wd::Vk key, wd::Modifiers held, char letter = 0)
{
    if (!target)
        return;
    wd::Press(target, key, held, letter);
    Settle();
    // The press may have moved the focus (auto-tab) or ended the window.
    wn::Native now = wn::Focused() ? wn::Focused() : target;
    wd::Release(now, key, held, letter);
    Settle();
    wd::ReleaseModifiers();
}

bool IsList(HWND dialog, ULONG listId)
{
    pm::WindowRecord *r = pm::Find(WinWindowFromID(dialog, listId));
    if (!r) {
        Fail("no control " + std::to_string(listId) + " in the dialog");
        return false;
    }
    if (r->kind != pm::WindowKind::ListBox || !r->native) {
        Fail("control " + std::to_string(listId) + " is not a list box");
        return false;
    }
    return true;
}

void ClickRow(HWND dialog, ULONG listId, int index, bool twice)
{
    if (!IsList(dialog, listId))
        return;
    Attend(dialog);
    if (!wd::PostClickOnRow(pm::NativeOf(WinWindowFromID(dialog, listId)), index, twice))
        Fail("no item " + std::to_string(index) + " in list " + std::to_string(listId));
    Settle();
}

} // namespace

void Type(HWND dialog, ULONG id, const std::string &cp437)
{
    wn::Native w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    wn::Focus(w);
    if (pm::Find(WinWindowFromID(dialog, id))->kind == pm::WindowKind::Entry)
        wd::CaretToEnd(w);
    Settle();
    for (char c : cp437)
        TypeByte(dialog, static_cast<unsigned char>(c));
}

void TypeKeys(HWND dialog, const std::string &cp437)
{
    Attend(dialog);
    for (char c : cp437)
        TypeByte(dialog, static_cast<unsigned char>(c));
}

void Key(HWND dialog, KeyName key)
{
    Attend(dialog);
    SendNamedKey(FocusTarget(dialog), key);
}

void KeyToWindow(HWND window, KeyName key)
{
    SendNamedKey(pm::NativeOf(window), key);
}

void SendNamedKey(wn::Native target, KeyName key)
{
    using wd::Vk;
    const wd::Modifiers none;
    switch (key) {
    case KeyName::Enter:
        return Stroke(target, Vk::Return, none);
    case KeyName::Escape:
        return Stroke(target, Vk::Escape, none);
    case KeyName::Tab:
        return Stroke(target, Vk::Tab, none);
    case KeyName::Backtab:
        return Stroke(target, Vk::Tab, wd::Modifiers{true, false, false});
    case KeyName::Space:
        return Stroke(target, Vk::Space, none);
    case KeyName::Up:
        return Stroke(target, Vk::Up, none);
    case KeyName::Down:
        return Stroke(target, Vk::Down, none);
    case KeyName::Left:
        return Stroke(target, Vk::Left, none);
    case KeyName::Right:
        return Stroke(target, Vk::Right, none);
    case KeyName::Home:
        return Stroke(target, Vk::Home, none);
    case KeyName::End:
        return Stroke(target, Vk::End, none);
    case KeyName::Backspace:
        return Stroke(target, Vk::Back, none);
    case KeyName::Delete:
        return Stroke(target, Vk::Delete, none);
    case KeyName::AltSpace:
        return Stroke(target, Vk::Space, wd::Modifiers{false, false, true});
    case KeyName::F1:
        return Stroke(target, Vk::F1, none);
    case KeyName::F10:
        return Stroke(target, Vk::F10, none);
    }
}

void Click(HWND dialog, ULONG id)
{
    wn::Native w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    wd::PostClick(w, false);
    Settle();
}

void SelectItem(HWND dialog, ULONG listId, int index)
{
    ClickRow(dialog, listId, index, false);
}

void DoubleClickItem(HWND dialog, ULONG listId, int index)
{
    ClickRow(dialog, listId, index, true);
}

void Paste(HWND dialog, ULONG id, const std::string &utf8)
{
    wn::Native w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    if (!wd::SetClipboardText(wd::FromUtf8(utf8)))
        Fail("the clipboard is not free");
    wn::Focus(w);
    wd::CaretToEnd(w);
    Settle();
    Stroke(w, wd::Vk::Letter, wd::Modifiers{false, true, false}, 'V');
}

void ChooseMenuItem(HWND window, USHORT id)
{
    HWND holder = NULLHANDLE;
    if (!pm::LocateMenuItem(window, id, holder)) {
        Fail("no menu item " + std::to_string(id));
        return;
    }
    Attend(window);
    pm::ChooseMenuItem(holder, id);
}

void Flush()
{
    pm::NestedLoopScope scope;
    for (int round = 0; round < 10000; ++round) {
        pm::Pump(false);
        bool delivered = false;
        while (pm::DeliverOnePosted())
            delivered = true;
        if (!delivered && !pm::HasPostedMessages())
            break;
    }
}

std::string Text(HWND dialog, ULONG id)
{
    HWND h = WinWindowFromID(dialog, id);
    LONG n = WinQueryWindowTextLength(h);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    LONG got = WinQueryWindowText(h, n + 1, text.data());
    text.resize(static_cast<std::size_t>(got));
    return text;
}

int ItemCount(HWND dialog, ULONG listId)
{
    return static_cast<int>(pm::ListItemCount(WinWindowFromID(dialog, listId)));
}

std::string ItemText(HWND dialog, ULONG listId, int index)
{
    std::string text;
    if (index < 0 ||
        !pm::ListItemText(WinWindowFromID(dialog, listId), static_cast<std::size_t>(index), text))
        return std::string();
    return text;
}

int SelectedItem(HWND dialog, ULONG listId)
{
    auto s = static_cast<LONG>(
        LONGFROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    return s < 0 ? -1 : static_cast<int>(s);
}

ULONG FocusId(HWND dialog)
{
    if (!pm::Find(dialog))
        return 0;
    pm::WindowRecord *r = pm::Find(pm::HandleOfNative(wn::Focused()));
    return (r && r->parent == dialog) ? r->id : 0;
}

void ResetBackend()
{
    CloseMenus();
}

void FrameEnding(HWND)
{
    // A pull-down left open (a test that ended with it open) is closed
    // before its frame ends, from here rather than from a hook of the
    // window system's: the menu fiber may only run where no callback of the
    // window system has begun since it stopped (Wine returns from them in
    // the order entered), and the pull-down's loop cannot end once its
    // owner is gone.
    CloseMenus();
}

} // namespace pmtest
