// Child programs, printing and sound for the command processor, over the
// Windows API.
//
// An ordinary child is started with CreateProcessW from its argument
// vector, quoted by the rules the C runtime parses a command line with, so
// each argument arrives as it was given; never through cmd.exe. It runs in
// a job object of its own and is waited for under the wait hook.
//
// "/C print NAME" prints NAME on the default Windows printer through the
// print program beside this one (tallivar-print.exe, printmain.cpp), a
// child like any other, waited for within the print limit and ended with
// everything it started past it: a spooler that does not answer cannot
// hold the program up, and only that program loads the spooler's library.
// "/C play file=NAME" plays NAME with PlaySoundW for its length from the
// WAV header and a margin, at most the play limit; a file whose header
// gives no length is not played. NAME is looked up as written: Windows
// file names are blind to case already.
#include "platform/system/cp437.h"
#include "platform/system/win32/win32internal.h"

#include <chrono>
#include <cstring>

using dosinternal::LastResult;

namespace
{

// How often a waiting child is looked at, and the wait hook called.
constexpr std::uint32_t kWaitStepMs = 20;
// The print program, found beside this program.
constexpr wchar_t kPrintProgram[] = L"tallivar-print.exe";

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

// Starts `program` with argv (argv[0] its name) and env (empty: this
// process's own) and waits for it under the wait hook, at most limitMs (0:
// no limit); past the limit it is ended with everything it started and
// *res says so. Fills *res; an error result when it could not start or its
// end cannot be known.
APIRET RunChild(const std::wstring &program, const std::vector<std::wstring> &argv, const std::wstring &env,
                unsigned long limitMs, RESULTCODES *res)
{
    *res = {2, EXEC_RESULT_NO_PROGRAM};
    wsys::Process child;
    if (!wsys::StartProcess(program, dosinternal::CommandLine(argv), env, &child))
        return LastResult();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        limitMs > 0 ? Clock::now() + std::chrono::milliseconds(limitMs) : Clock::time_point::max();
    dosinternal::WaitScope scope;
    wsys::Ended ended;
    while ((ended = wsys::WaitProcess(child, kWaitStepMs)) == wsys::Ended::No && Clock::now() < until)
        scope.Step();
    if (ended != wsys::Ended::Yes) {
        const APIRET rc = ended == wsys::Ended::Unknown ? LastResult() : NO_ERROR;
        wsys::EndProcessTree(child);
        wsys::CloseProcess(&child);
        if (ended == wsys::Ended::No)
            *res = {EXEC_STOPPED_AT_LIMIT, 0}; // past its limit: stopped with all it started
        return rc;                             // else started, but its end cannot be known
    }
    *res = {0, wsys::ExitCode(child)};
    wsys::CloseProcess(&child);
    return NO_ERROR;
}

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
    return RunChild(program, wideArgv, wideEnv, 0, res);
}

APIRET PrintFile(const std::string &name, RESULTCODES *res)
{
    *res = {0, 1};
    std::wstring wideName;
    APIRET rc = WideName(name.c_str(), &wideName);
    if (rc != NO_ERROR)
        return rc;
    // A report that is missing or not a regular file is told here, as on
    // every backend; the print program opens it again for itself.
    wsys::Handle report = OpenRegularForReading(wideName, &rc);
    if (report == wsys::InvalidHandle())
        return rc;
    wsys::CloseHandle(report);
    const std::wstring folder = wsys::ProgramFolder();
    if (folder.empty())
        return LastResult();
    const std::wstring printer = folder + L"\\" + kPrintProgram;
    return RunChild(printer, {printer, wideName}, L"", ExecLimits().printMs, res);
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
    // PlaySoundW plays RIFF WAVE sounds only, and those say their length. It
    // plays in the background and cannot be asked whether it still plays:
    // a sound that gives no length would hold the caller up to the limit
    // for nothing. It fails at once, as a player given a bad file does.
    if (length < 0)
        return NO_ERROR;
    if (!wsys::PlaySoundFile(wideName))
        return NO_ERROR; // no sound device, or not a sound it can play
    // Played in the background: wait for its length (and the margin) under
    // the wait hook, then stop it. The time is read from the clock: a sleep
    // and the hook's step together take longer than the step.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::milliseconds(PlayLimitMs(length, ExecLimits()));
    WaitScope wait;
    while (Clock::now() < until) {
        wsys::Sleep(kWaitStepMs);
        wait.Step();
    }
    wsys::StopSound();
    *res = {0, 0};
    return NO_ERROR;
}

} // namespace dosinternal
