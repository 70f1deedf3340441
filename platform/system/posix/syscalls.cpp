// The system-call table and its fault injection.
//
// Each wrapper asks Intercept() whether the call should run as usual; that
// is one test of `counting` while no test has armed anything. When counting,
// every call is numbered and named, and the armed call fails, writes short,
// or kills the process instead of running.
#include "platform/system/syscalls.h"
#include "platform/system/faultcounter.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sys
{

// Passes system calls through replaceable function pointers, after Intercept has had the chance to
// decide the result instead. The initialiser is positional, so its order must match the members of
// Table; two neighbours with the same signature, such as link and rename, could be swapped without
// a compile error. Lambdas adapt calls whose own signature does not fit, such as the variadic open
// and fcntl. An injected failure is reported the way the real call would report it: -1 or a null
// pointer with errno set, or the error number itself for the spawn calls.
Table table = {
    [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::close,
    ::read,
    ::write,
    ::lseek,
    ::fsync,
    ::ftruncate,
    [](int fd, int cmd, struct flock *lock) { return ::fcntl(fd, cmd, lock); },
    ::fstat,
    ::fchmod,
    [](const char *path, struct stat *st) { return ::stat(path, st); },
    [](const char *path, struct stat *st) { return ::lstat(path, st); },
    ::access,
    ::rename,
    [](const char *from, const char *to) {
        // RENAME_NOREPLACE makes the kernel check and rename in one step, failing with EEXIST when
        // the target exists, where plain rename would replace it. AT_FDCWD resolves relative names
        // against the working directory, as rename does.
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    },
    ::link,
    ::unlink,
    ::mkostemp,
    ::opendir,
    ::readdir,
    ::closedir,
    ::posix_spawn,
    ::posix_spawnp,
    ::waitpid,
    ::waitid,
    ::kill,
    ::mkdir,
    ::chdir,
};

using syscall_faults::counter::Intercept;
using Action = syscall_faults::counter::Fate;

// The usual -1-and-errno shape, for calls that return an int or an offset.
#define SYS_CALL(name, call)                                                                                 \
    do {                                                                                                     \
        int err = 0;                                                                                         \
        if (Intercept(name, &err) != Action::Run) {                                                          \
            errno = err;                                                                                     \
            return -1;                                                                                       \
        }                                                                                                    \
        return call;                                                                                         \
    } while (0)

int Open(const char *path, int flags, mode_t mode)
{
    // The macro pastes its second argument into a return after the check, so the table entry is
    // not called at all when a fault is played.
    SYS_CALL("open", table.open(path, flags, mode));
}
int Close(int fd)
{
    int err = 0;
    if (Intercept("close", &err) != Action::Run) {
        table.close(fd); // as on Linux, a failing close still releases the descriptor
        // Set after the real close, which may change errno itself.
        errno = err;
        return -1;
    }
    return table.close(fd);
}
ssize_t Read(int fd, void *buf, size_t n)
{
    SYS_CALL("read", table.read(fd, buf, n));
}
off_t Lseek(int fd, off_t offset, int whence)
{
    SYS_CALL("lseek", table.lseek(fd, offset, whence));
}
int Fsync(int fd)
{
    // The skip test is part of the pasted expression, so it is evaluated only after Intercept has
    // seen the call.
    SYS_CALL("fsync", syscall_faults::counter::skipFlushes ? 0 : table.fsync(fd));
}
int Ftruncate(int fd, off_t size)
{
    SYS_CALL("ftruncate", table.ftruncate(fd, size));
}
// Only for commands that take a struct flock pointer, such as F_SETLK; F_GETLK writes its answer
// into *lock.
int FcntlLock(int fd, int cmd, struct flock *lock)
{
    SYS_CALL("fcntl", table.fcntlLock(fd, cmd, lock));
}
int Fstat(int fd, struct stat *st)
{
    SYS_CALL("fstat", table.fstat(fd, st));
}
int Fchmod(int fd, mode_t mode)
{
    SYS_CALL("fchmod", table.fchmod(fd, mode));
}
int Stat(const char *path, struct stat *st)
{
    SYS_CALL("stat", table.stat(path, st));
}
int Lstat(const char *path, struct stat *st)
{
    SYS_CALL("lstat", table.lstat(path, st));
}
int Access(const char *path, int mode)
{
    SYS_CALL("access", table.access(path, mode));
}
int Rename(const char *from, const char *to)
{
    SYS_CALL("rename", table.rename(from, to));
}
// Counted under the name "renameat2", so it can be told apart from Rename in a call list.
int RenameNoReplace(const char *from, const char *to)
{
    SYS_CALL("renameat2", table.renameNoReplace(from, to));
}
int Link(const char *existing, const char *name)
{
    SYS_CALL("link", table.link(existing, name));
}
int Unlink(const char *path)
{
    SYS_CALL("unlink", table.unlink(path));
}
// The real call rewrites the trailing XXXXXX of pattern in place, so pattern must be writable; an
// injected failure leaves it unchanged.
int Mkostemp(char *pattern, int flags)
{
    SYS_CALL("mkostemp", table.mkostemp(pattern, flags));
}
int Closedir(DIR *dir)
{
    int err = 0;
    if (Intercept("closedir", &err) != Action::Run) {
        table.closedir(dir); // never leak the stream, even when failing
        // As in Close, errno is set last so that the real closedir cannot overwrite it.
        errno = err;
        return -1;
    }
    return table.closedir(dir);
}
// With WNOHANG a result of 0 means that no child has changed state yet; an injected failure gives
// -1 and leaves *status untouched.
pid_t Waitpid(pid_t pid, int *status, int options)
{
    SYS_CALL("waitpid", table.waitpid(pid, status, options));
}
// Unlike Waitpid, success is 0 and not a process id; the child is described in *info.
int Waitid(idtype_t type, id_t id, siginfo_t *info, int options)
{
    SYS_CALL("waitid", table.waitid(type, id, info, options));
}
// A negative pid below -1 signals the whole process group -pid.
int Kill(pid_t pid, int sig)
{
    SYS_CALL("kill", table.kill(pid, sig));
}
int Mkdir(const char *path, mode_t mode)
{
    SYS_CALL("mkdir", table.mkdir(path, mode));
}
int Chdir(const char *path)
{
    SYS_CALL("chdir", table.chdir(path));
}

#undef SYS_CALL

// Written out without the macro because a write has a third outcome, the short write, besides
// running and failing.
ssize_t Write(int fd, const void *buf, size_t n)
{
    int err = 0;
    switch (Intercept("write", &err, true)) {
    case Action::Run:
        break;
    case Action::Fail:
        errno = err;
        return -1;
    case Action::Short:
        // A real write of half the bytes: n = 4096 puts 2048, and n = 1 asks for 0 bytes. The
        // caller gets a count and no error, so it must loop over the rest.
        return table.write(fd, buf, n / 2);
    }
    return table.write(fd, buf, n);
}

DIR *Opendir(const char *path)
{
    int err = 0;
    if (Intercept("opendir", &err) != Action::Run) {
        errno = err;
        return nullptr;
    }
    return table.opendir(path);
}

// Null means either the end of the folder or an error. Callers must set errno to 0 before the call
// and test it afterwards to tell them apart.
struct dirent *Readdir(DIR *dir)
{
    int err = 0;
    if (Intercept("readdir", &err) != Action::Run) {
        errno = err;
        return nullptr;
    }
    return table.readdir(dir);
}

// The error is the return value and errno is not set here, so test for nonzero, not for -1. On an
// injected failure *pid is not written.
int PosixSpawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
               const posix_spawnattr_t *attr, char *const argv[], char *const envp[])
{
    int err = 0;
    if (Intercept("posix_spawn", &err) != Action::Run)
        return err;
    return table.posixSpawn(pid, path, actions, attr, argv, envp);
}

// Differs from PosixSpawn in that a file name without a slash is searched for on PATH.
int PosixSpawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                const posix_spawnattr_t *attr, char *const argv[], char *const envp[])
{
    int err = 0;
    if (Intercept("posix_spawnp", &err) != Action::Run)
        return err;
    return table.posixSpawnp(pid, file, actions, attr, argv, envp);
}

} // namespace sys

namespace syscall_faults::counter
{

// SIGKILL cannot be caught or blocked, so no exit handlers, destructors or stdio flushes run, much
// as in a crash.
void EndThisProcess()
{
    raise(SIGKILL);
    // 137 is 128 + 9, the status a shell reports for a process ended by SIGKILL.
    _exit(137); // not reached
}

} // namespace syscall_faults::counter
