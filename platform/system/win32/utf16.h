// UTF-8 and UTF-16, converted the one way for every Win32 file of the
// platform (the system services, the window backend, the test driver's
// part): the program's names and texts are UTF-8, Windows' wide API is
// UTF-16. Plain C++ types: any file may include it.
#pragma once

#include <string>
#include <string_view>

namespace wsys
{

// UTF-8 to UTF-16; false for bytes that are not UTF-8 (a name that cannot
// be said must not become another).
bool Widen(const std::string &utf8, std::wstring *wide);
// UTF-8 to UTF-16, bytes that are not UTF-8 shown as U+FFFD.
std::wstring FromUtf8(std::string_view utf8);
// UTF-16 to UTF-8, an unpaired surrogate shown as U+FFFD.
std::string ToUtf8(std::wstring_view text);

} // namespace wsys
