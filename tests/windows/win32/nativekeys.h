// Keys for the Win32 window tests, given as Windows gives a typed key: a
// key-down and key-up message posted to the window with the focus, taken
// by the backend's own loop when the test pumps it. Plain C++ types, so
// the tests that use them need not include the Windows headers.
#pragma once

namespace nativekeys
{

enum class Key { Tab, BackTab, Enter, Escape, F1, AltB };
// Posts the key to the focused window (of this thread); false when no
// window has the focus.
bool Post(Key key);

} // namespace nativekeys
