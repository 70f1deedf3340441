// Child programs: DosExecPgm.
//
// A child is started from an argument vector with posix_spawn, never through
// a shell, and waited for. It inherits the environment (unless the caller
// gives one) and the working directory, with default signal handling and
// nothing blocked, whatever this process set up for itself. The program name
// "CMD.EXE" goes to our own command processor (cmdproc.cpp) instead, which
// starts real children the same way.
#include "platform/dos.h"
#include "platform/dosinternal.h"
#include "platform/syscalltable.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using dosinternal::FromErrno;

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
                char *const *envp, RESULTCODES *res)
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
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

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

} // namespace dosinternal

namespace
{

bool IsCommandProcessor(const char *name)
{
    const char *cmd = "cmd.exe";
    for (; *name && *cmd; ++name, ++cmd)
        if (std::tolower(static_cast<unsigned char>(*name)) != *cmd)
            return false;
    return *name == 0 && *cmd == 0;
}

// The argument text of an argument block: what follows the program name.
std::string ArgumentText(const char *block)
{
    if (!block)
        return "";
    return block + std::strlen(block) + 1;
}

std::vector<std::string> SplitOnBlanks(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName)
{
    if (pObjname && cbObjname > 0)
        pObjname[0] = 0;
    RESULTCODES ignored = {};
    RESULTCODES *res = pRes ? pRes : &ignored;
    *res = {2, 127};
    if (!pName || !*pName)
        return ERROR_INVALID_PARAMETER;
    if (execFlag != EXEC_SYNC)
        return ERROR_NOT_SUPPORTED;

    std::string text = ArgumentText(pArg);
    APIRET rc;
    if (IsCommandProcessor(pName)) {
        rc = dosinternal::RunCommandProcessor(text, res);
    } else {
        std::vector<std::string> argv = SplitOnBlanks(text);
        argv.insert(argv.begin(), pName);
        // An environment block: NAME=VALUE strings, each ended by a NUL, and
        // one more NUL at the end.
        std::vector<char *> env;
        for (const char *e = pEnv; e && *e; e += std::strlen(e) + 1)
            env.push_back(const_cast<char *>(e));
        env.push_back(nullptr);
        rc = dosinternal::RunChild(pName, true, argv, -1, pEnv ? env.data() : nullptr, res);
    }
    if (rc != NO_ERROR && pObjname && cbObjname > 0) {
        // The name of what failed to load, cut to the caller's buffer.
        size_t n = std::min(std::strlen(pName), static_cast<size_t>(cbObjname - 1));
        std::memcpy(pObjname, pName, n);
        pObjname[n] = 0;
    }
    return rc;
}
