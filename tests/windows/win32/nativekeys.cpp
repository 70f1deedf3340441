// Keys posted as Windows posts typed keys (nativekeys.h). Shift and Alt are
// set in the thread's keyboard state while the key is taken, as a held key
// would set them.
#include "tests/windows/win32/nativekeys.h"

#include "platform/window/win32/wwin.h"

namespace nativekeys
{

bool Post(Key key)
{
    HWND focus = GetFocus();
    if (!focus)
        return false;
    UINT vk = 0;
    bool shift = false, alt = false;
    switch (key) {
    case Key::Tab:
        vk = VK_TAB;
        break;
    case Key::BackTab:
        vk = VK_TAB;
        shift = true;
        break;
    case Key::Enter:
        vk = VK_RETURN;
        break;
    case Key::Escape:
        vk = VK_ESCAPE;
        break;
    case Key::F1:
        vk = VK_F1;
        break;
    case Key::AltB:
        vk = 'B';
        alt = true;
        break;
    }
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
    const LPARAM down =
        1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16) | (alt ? 1L << 29 : 0);
    PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, vk, down | (1L << 30) | (1L << 31));
    return true;
}

} // namespace nativekeys
