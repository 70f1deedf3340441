// UTF-8 and UTF-16 (utf16.h), over MultiByteToWideChar and
// WideCharToMultiByte.
#include "platform/system/win32/utf16.h"

#include "platform/system/win32/winapi.h"

namespace wsys
{

// The length is measured by a first call and the text written by a second. With
// MB_ERR_INVALID_CHARS the first returns 0 for malformed bytes, so the caller gets false and an
// empty *wide.
bool Widen(const std::string &utf8, std::wstring *wide)
{
    wide->clear();
    // MultiByteToWideChar refuses a length of zero, so without this test an empty string would be
    // reported as malformed.
    if (utf8.empty())
        return true;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                nullptr, 0);
    if (n <= 0)
        return false;
    wide->resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                               wide->data(), n) == n;
}

std::wstring FromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // A failed measurement becomes an empty string, not an error.
    std::wstring text(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    // The length is passed explicitly, so n counts no terminating null, and nulls inside the text
    // are converted with the rest.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

} // namespace wsys
