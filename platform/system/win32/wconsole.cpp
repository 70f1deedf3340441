// The Windows calls of the command line's answers: the console of the
// command prompt the program was started from, and the working directory.
//
// tallivar.exe is a program with windows, so Windows gives it no console
// and does not wait for it in a command prompt. Its answers go where the
// user can read them: into a file or pipe its output is redirected to, or
// into the console of the process that started it, attached once.
#include "platform/system/win32/winheaders.h"

namespace wsys
{

namespace
{

// The handle a stream writes to: the one it was started with (redirected),
// else the parent's console, attached on the first need.
HANDLE StreamHandle(int stream, bool *console)
{
    const DWORD which = stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
        if (!attached)
            return INVALID_HANDLE_VALUE;
        h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return h;
        SetStdHandle(which, h);
    }
    DWORD mode = 0;
    *console = GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
    return h;
}

} // namespace

bool PutText(int stream, const std::string &utf8)
{
    if (!Intercept("puttext", false))
        return false;
    bool console = false;
    HANDLE h = StreamHandle(stream, &console);
    if (h == INVALID_HANDLE_VALUE) {
        SetLastError(kErrorInvalidHandle);
        return Failed();
    }
    if (console) {
        std::wstring wide;
        if (!Widen(utf8, &wide))
            wide.assign(utf8.begin(), utf8.end());
        // A console takes its lines with CR LF.
        std::wstring lines;
        lines.reserve(wide.size() + wide.size() / 16);
        for (wchar_t c : wide) {
            if (c == L'\n')
                lines += L'\r';
            lines += c;
        }
        DWORD put = 0;
        return WriteConsoleW(h, lines.data(), static_cast<DWORD>(lines.size()), &put, nullptr) ? true
                                                                                               : Failed();
    }
    size_t done = 0;
    while (done < utf8.size()) {
        DWORD put = 0;
        if (!::WriteFile(h, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &put, nullptr))
            return Failed();
        if (put == 0)
            break;
        done += put;
    }
    return true;
}

bool WorkingFolder(std::wstring *folder)
{
    if (!Intercept("getcwd", false))
        return false;
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return Failed();
    std::wstring name(n, L'\0');
    n = GetCurrentDirectoryW(n, name.data());
    if (n == 0)
        return Failed();
    name.resize(n);
    *folder = name;
    return true;
}

} // namespace wsys
