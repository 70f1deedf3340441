// Child programs over POSIX: RunProgram for DosExecPgm, and RunChild for it
// and for the command processor's print and play.
//
// A child is started from an argument vector with posix_spawn, never through
// a shell, and waited for. It inherits the environment (unless the caller
// gives one) and the working directory, with default signal handling and
// nothing blocked, whatever this process set up for itself. The program name
// "CMD.EXE" goes to our own command processor (cmdproc.cpp, cmdprint.cpp)
// instead, which starts real children the same way.
//
// Each child leads a process group of its own, so that a command that
// overruns its time limit is stopped together with whatever it started
// (a print filter, a player's helper): SIGTERM to the group, and SIGKILL a
// second later. The child is looked at without being reaped (waitid with
// WNOWAIT) until it has ended, so its process id, and with it the group's,
// cannot pass to another process while we may still signal the group.
//
// The wait looks at the child every few milliseconds and calls the wait
// hook in between; the window layer's hook keeps the windows painted.
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

using dosinternal::FromErrno;
using namespace std::chrono_literals;

namespace
{

// Looks at a waited-for child after 1 ms, then less and less often, up to
// every 20 ms: a quick command costs little time, a long one little work,
// and the windows are painted at least 50 times a second meanwhile.
constexpr auto kFirstPause = 1ms;
constexpr auto kLongestPause = 20ms;
// How long a command stopped at its limit has to end after SIGTERM before
// SIGKILL, and how long a killed child is waited for at most (one stuck in
// the kernel cannot be waited for at all).
constexpr auto kTermGrace = 1000ms;
constexpr auto kKillWait = 2000ms;

enum class Ended { Yes, No, Unknown };

// Whether child has ended, without reaping it.
Ended HasEnded(pid_t child)
{
    for (;;) {
        siginfo_t info = {};
        if (sys::Waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
            return info.si_pid == child ? Ended::Yes : Ended::No;
        if (errno != EINTR)
            return Ended::Unknown;
    }
}

// Waits under the wait hook until child has ended or until `until`.
Ended WaitUntil(pid_t child, std::chrono::steady_clock::time_point until, dosinternal::WaitScope &scope)
{
    auto pause = std::chrono::steady_clock::duration(kFirstPause);
    for (;;) {
        Ended ended = HasEnded(child);
        auto now = std::chrono::steady_clock::now();
        if (ended != Ended::No || now >= until)
            return ended;
        scope.Step();
        std::this_thread::sleep_for(std::min(pause, until - now));
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, kLongestPause);
    }
}

// Stops child and its process group; true when the child has ended.
bool StopGroup(pid_t child, dosinternal::WaitScope &scope)
{
    sys::Kill(-child, SIGTERM);
    WaitUntil(child, std::chrono::steady_clock::now() + kTermGrace, scope);
    // Whatever ignored SIGTERM, the child's own children included. The child
    // is not reaped yet, so the group id still names its group.
    sys::Kill(-child, SIGKILL);
    return WaitUntil(child, std::chrono::steady_clock::now() + kKillWait, scope) == Ended::Yes;
}

} // namespace

namespace dosinternal
{

std::string FindOnPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st = {};
        if (sys::Stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && sys::Access(full.c_str(), X_OK) == 0)
            return full;
        if (end == std::string::npos)
            return "";
        start = end + 1;
    }
}

APIRET RunChild(const std::string &path, bool usePath, const std::vector<std::string> &argv, int stdinFd,
                char *const *envp, RESULTCODES *res, unsigned long limitMs)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Handlers end with exec anyway; signals this process ignores would not.
    sigset_t none, ignorable;
    sigemptyset(&none);
    sigemptyset(&ignorable);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&ignorable, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &ignorable);
    // A process group of its own (group id = its process id), so that it can
    // be stopped with everything it starts.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    char *const *env = envp ? envp : environ;
    int err = usePath ? sys::PosixSpawnp(&pid, path.c_str(), &actions, &attr, args.data(), env)
                      : sys::PosixSpawn(&pid, path.c_str(), &actions, &attr, args.data(), env);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        *res = {2, 127}; // could not run, as a shell reports it
        return FromErrno(err);
    }
    WaitScope scope;
    const auto until = limitMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs)
                                   : std::chrono::steady_clock::time_point::max();
    Ended ended = WaitUntil(pid, until, scope);
    if (ended == Ended::Unknown) {
        *res = {2, 127}; // started, but its end cannot be known
        return FromErrno(errno);
    }
    if (ended == Ended::No) {
        // Past its limit: stopped, with everything it started.
        bool gone = StopGroup(pid, scope);
        *res = {EXEC_STOPPED_AT_LIMIT, 0};
        if (gone)
            sys::Waitpid(pid, nullptr, WNOHANG);
        return NO_ERROR;
    }
    int status = 0;
    for (;;) {
        if (sys::Waitpid(pid, &status, 0) == pid)
            break;
        if (errno != EINTR) {
            *res = {2, 127}; // started, but its end cannot be known
            return FromErrno(errno);
        }
    }
    if (WIFSIGNALED(status))
        *res = {1, static_cast<ULONG>(WTERMSIG(status))};
    else
        *res = {0, static_cast<ULONG>(WEXITSTATUS(status))};
    return NO_ERROR;
}

APIRET RunProgram(const std::string &name, const std::vector<std::string> &argv, PCSZ env, RESULTCODES *res)
{
    // An environment block: NAME=VALUE strings, each ended by a NUL, and one
    // more NUL at the end.
    std::vector<char *> envp;
    for (const char *e = env; e && *e; e += std::strlen(e) + 1)
        envp.push_back(const_cast<char *>(e));
    envp.push_back(nullptr);
    return RunChild(name, true, argv, -1, env ? envp.data() : nullptr, res);
}

} // namespace dosinternal
