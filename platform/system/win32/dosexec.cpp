// Child programs, printing and sound for the command processor, over the
// Windows API.
//
// An ordinary child is started with CreateProcessW from its argument
// vector, quoted by the rules the C runtime parses a command line with, so
// each argument arrives as it was given; never through cmd.exe. It runs in
// a job object of its own and is waited for under the wait hook.
//
// "/C print NAME" prints NAME on the default Windows printer through GDI:
// NUL bytes dropped, code page 437 shown as its characters, CR, LF and form
// feed kept as line and page ends, every other control byte as its glyph.
// "/C play file=NAME" plays NAME with PlaySoundW for its length from the
// WAV header and a margin, at most the play limit. NAME is looked up as
// written: Windows file names are blind to case already.
#include "platform/system/cp437.h"
#include "platform/system/win32/win32internal.h"

#include <cstring>
#include <memory>

using dosinternal::LastResult;

namespace
{

// How often a waiting child is looked at, and the wait hook called.
constexpr std::uint32_t kWaitStepMs = 20;
// The report is read and converted in blocks of this size.
constexpr std::uint32_t kPrintBlock = 64 * 1024;

// One argument as the C runtime's command-line parser reads it back: bare
// when it holds no blank or quote, else quoted, with a backslash doubled
// where it comes before a quote (or the closing quote) and each quote
// escaped.
std::wstring Quoted(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// A file read from its start, for WavLengthMs.
class HandleSource : public dosinternal::ByteSource
{
  public:
    explicit HandleSource(wsys::Handle h) : h_(h) {}
    bool Read(unsigned char *to, size_t n) override
    {
        while (n > 0) {
            std::uint32_t got = 0;
            if (!wsys::ReadFile(h_, to, static_cast<std::uint32_t>(n), &got) || got == 0)
                return false;
            to += got;
            n -= got;
        }
        return true;
    }
    bool Skip(unsigned long long n) override
    {
        return n <= 0x7FFFFFFFFFFFFFFFull &&
               wsys::SetFilePointer(h_, static_cast<std::int64_t>(n), 1, nullptr);
    }

  private:
    wsys::Handle h_;
};

} // namespace

namespace dosinternal
{

std::wstring CommandLine(const std::vector<std::wstring> &argv)
{
    std::wstring line;
    for (size_t i = 0; i < argv.size(); ++i) {
        if (i > 0)
            line += L' ';
        // The program name is read up to the next blank, or between quotes
        // (without escapes): a name holds no quote on Windows.
        line += i == 0 && argv[0].find_first_of(L" \t") != std::wstring::npos ? L"\"" + argv[0] + L"\""
                : i == 0                                                      ? argv[0]
                                                                              : Quoted(argv[i]);
    }
    return line;
}

APIRET RunProgram(const std::string &name, const std::vector<std::string> &argv, PCSZ env, RESULTCODES *res)
{
    *res = {2, EXEC_RESULT_NO_PROGRAM};
    std::wstring wideName;
    APIRET rc = WideName(name.c_str(), &wideName);
    if (rc != NO_ERROR)
        return rc;
    std::vector<std::wstring> wideArgv;
    for (const std::string &a : argv) {
        wideArgv.emplace_back();
        if (!wsys::Widen(a, &wideArgv.back()))
            return ERROR_INVALID_PARAMETER;
    }
    // An environment block: NAME=VALUE strings, each ended by a NUL, and one
    // more NUL at the end.
    std::wstring wideEnv;
    for (const char *e = env; e && *e; e += std::strlen(e) + 1) {
        std::wstring entry;
        if (!wsys::Widen(e, &entry))
            return ERROR_INVALID_PARAMETER;
        wideEnv += entry;
        wideEnv += L'\0';
    }
    if (env)
        wideEnv += L'\0';

    const std::wstring program = wsys::FindProgram(wideName);
    if (program.empty())
        return ERROR_FILE_NOT_FOUND;
    wsys::Process child;
    if (!wsys::StartProcess(program, CommandLine(wideArgv), wideEnv, &child))
        return LastResult();
    WaitScope scope;
    wsys::Ended ended;
    while ((ended = wsys::WaitProcess(child, kWaitStepMs)) == wsys::Ended::No)
        scope.Step();
    if (ended == wsys::Ended::Unknown) {
        rc = LastResult();
        wsys::EndProcessTree(child);
        wsys::CloseProcess(&child);
        return rc; // started, but its end cannot be known
    }
    *res = {0, wsys::ExitCode(child)};
    wsys::CloseProcess(&child);
    return NO_ERROR;
}

APIRET PrintFile(const std::string &name, RESULTCODES *res)
{
    *res = {0, 1};
    std::wstring wideName;
    APIRET rc = WideName(name.c_str(), &wideName);
    if (rc != NO_ERROR)
        return rc;
    wsys::Handle report = OpenRegularForReading(wideName, &rc);
    if (report == wsys::InvalidHandle())
        return rc;
    WaitScope wait;
    // No default printer, or one that will not start: the command fails,
    // as a print program would.
    wsys::PrintJob *job = wsys::StartPrint(L"Tallivar report");
    if (!job) {
        wsys::CloseHandle(report);
        return NO_ERROR;
    }
    std::unique_ptr<unsigned char[]> block(new unsigned char[kPrintBlock]);
    std::string utf8;
    std::wstring text;
    bool ok = true;
    for (;;) {
        std::uint32_t got = 0;
        if (!wsys::ReadFile(report, block.get(), kPrintBlock, &got)) {
            rc = LastResult();
            ok = false;
            break;
        }
        if (got == 0)
            break;
        utf8.clear();
        AppendPrinterText(std::string_view(reinterpret_cast<const char *>(block.get()), got), utf8);
        if (!wsys::Widen(utf8, &text) || !wsys::PrintMore(job, text)) {
            ok = false;
            break;
        }
        wait.Step(); // a long report takes a while: keep the windows painted
    }
    wsys::CloseHandle(report);
    ok = wsys::EndPrint(job, ok) && ok;
    if (ok)
        *res = {0, 0};
    return rc;
}

APIRET PlayFile(const std::string &name, RESULTCODES *res)
{
    *res = {0, 1};
    std::wstring wideName;
    APIRET rc = WideName(name.c_str(), &wideName);
    if (rc != NO_ERROR)
        return rc;
    wsys::Handle sound = OpenRegularForReading(wideName, &rc);
    if (sound == wsys::InvalidHandle())
        return rc;
    HandleSource source(sound);
    const long long length = WavLengthMs(source);
    wsys::CloseHandle(sound);
    if (!wsys::PlaySoundFile(wideName))
        return NO_ERROR; // no sound device, or not a sound it can play
    // Played in the background: wait for its length (and the margin) under
    // the wait hook, then stop it.
    const unsigned long limit = PlayLimitMs(length, ExecLimits());
    WaitScope wait;
    for (unsigned long waited = 0; waited < limit; waited += kWaitStepMs) {
        wsys::Sleep(kWaitStepMs);
        wait.Step();
    }
    wsys::StopSound();
    *res = {0, 0};
    return NO_ERROR;
}

} // namespace dosinternal
