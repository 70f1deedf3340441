// The system calls of the POSIX backend, private to platform/ and the tests
// of this backend.
//
// One wrapper per call, each a thin layer over a table of function pointers
// (sys::table) that holds the real calls. The wrappers count calls and play
// the fault armed through platform/system/syscalls.h; with nothing armed they only
// test one flag. The services call these wrappers and never the system
// directly, so that a test can make any step fail. The wrappers keep the
// system's own conventions (-1 and errno; the posix_spawn calls return the
// error number). A failing close or closedir still releases the descriptor,
// as Linux does, so a failure never leaves a lock behind.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace sys
{

struct Table {
    int (*open)(const char *path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void *buf, size_t n);
    ssize_t (*write)(int fd, const void *buf, size_t n);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*fcntlLock)(int fd, int cmd, struct flock *lock); // fcntl with a lock argument
    int (*fstat)(int fd, struct stat *st);
    int (*fchmod)(int fd, mode_t mode);
    int (*stat)(const char *path, struct stat *st);
    int (*lstat)(const char *path, struct stat *st);
    int (*access)(const char *path, int mode);
    int (*rename)(const char *from, const char *to);
    int (*renameNoReplace)(const char *from, const char *to); // renameat2 RENAME_NOREPLACE
    int (*link)(const char *existing, const char *name);
    int (*unlink)(const char *path);
    int (*mkostemp)(char *pattern, int flags);
    DIR *(*opendir)(const char *path);
    struct dirent *(*readdir)(DIR *dir);
    int (*closedir)(DIR *dir);
    int (*posixSpawn)(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                      const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);
    int (*posixSpawnp)(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                       const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);
    pid_t (*waitpid)(pid_t pid, int *status, int options);
    int (*waitid)(idtype_t type, id_t id, siginfo_t *info, int options);
    int (*kill)(pid_t pid, int sig);
    int (*mkdir)(const char *path, mode_t mode);
    int (*chdir)(const char *path);
};

// The real calls. Tests may swap an entry for a call of their own.
extern Table table;

int Open(const char *path, int flags, mode_t mode = 0);
int Close(int fd);
ssize_t Read(int fd, void *buf, size_t n);
ssize_t Write(int fd, const void *buf, size_t n);
off_t Lseek(int fd, off_t offset, int whence);
int Fsync(int fd);
int Ftruncate(int fd, off_t size);
int FcntlLock(int fd, int cmd, struct flock *lock);
int Fstat(int fd, struct stat *st);
int Fchmod(int fd, mode_t mode);
int Stat(const char *path, struct stat *st);
int Lstat(const char *path, struct stat *st);
int Access(const char *path, int mode);
int Rename(const char *from, const char *to);
int RenameNoReplace(const char *from, const char *to);
int Link(const char *existing, const char *name);
int Unlink(const char *path);
int Mkostemp(char *pattern, int flags);
DIR *Opendir(const char *path);
struct dirent *Readdir(DIR *dir);
int Closedir(DIR *dir);
int PosixSpawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
               const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);
int PosixSpawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                const posix_spawnattr_t *attr, char *const argv[], char *const envp[]);
pid_t Waitpid(pid_t pid, int *status, int options);
int Waitid(idtype_t type, id_t id, siginfo_t *info, int options);
int Kill(pid_t pid, int sig);
int Mkdir(const char *path, mode_t mode);
int Chdir(const char *path);

} // namespace sys
