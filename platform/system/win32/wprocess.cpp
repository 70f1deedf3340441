// Child programs through the Windows API: CreateProcessW inside a job
// object, so that a child and everything it starts end together.
#include "platform/system/win32/winheaders.h"

#include <vector>

namespace wsys
{

std::wstring FindProgram(const std::wstring &name)
{
    if (!Intercept("search", false))
        return L"";
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        DWORD n = SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(full.size()), full.data(),
                              nullptr);
        if (n == 0) {
            Failed();
            return L"";
        }
        if (n < full.size())
            return std::wstring(full.data(), n);
        full.resize(n + 1);
    }
}

std::wstring ProgramFolder()
{
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, full.data(), static_cast<DWORD>(full.size()));
        if (n == 0) {
            Failed();
            return L"";
        }
        if (n < full.size()) {
            std::wstring name(full.data(), n);
            return name.substr(0, name.find_last_of(L"\\/"));
        }
        full.resize(full.size() * 2);
    }
}

bool StartProcess(const std::wstring &program, const std::wstring &commandLine, const std::wstring &env,
                  Process *child)
{
    *child = Process();
    if (!Intercept("spawn", false))
        return false;
    // The job ends every process in it when its last handle closes: whatever
    // the child starts goes with it.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring line = commandLine; // CreateProcessW may write into it
    DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                        env.empty() ? nullptr : const_cast<wchar_t *>(env.c_str()), nullptr, &si, &pi)) {
        Failed();
        if (job)
            ::CloseHandle(job);
        return false;
    }
    // A child that cannot join the job (a system without nested jobs) still
    // runs; it alone is then ended at its limit.
    if (job && !AssignProcessToJobObject(job, pi.hProcess)) {
        ::CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(pi.hThread);
    ::CloseHandle(pi.hThread);
    child->process = pi.hProcess;
    child->job = job;
    return true;
}

Ended WaitProcess(const Process &child, std::uint32_t ms)
{
    switch (WaitForSingleObject(child.process, ms)) {
    case WAIT_OBJECT_0:
        return Ended::Yes;
    case WAIT_TIMEOUT:
        return Ended::No;
    default:
        Failed();
        return Ended::Unknown;
    }
}

void EndProcessTree(const Process &child)
{
    if (child.job)
        TerminateJobObject(child.job, 1);
    else
        TerminateProcess(child.process, 1);
}

std::uint32_t ExitCode(const Process &child)
{
    DWORD code = 0;
    GetExitCodeProcess(child.process, &code);
    return code;
}

void CloseProcess(Process *child)
{
    if (child->process)
        ::CloseHandle(child->process);
    if (child->job)
        ::CloseHandle(child->job);
    *child = Process();
}

} // namespace wsys
