// Helpers shared by the files of the POSIX backend; private to it.
#pragma once

#include "platform/system/dosinternal.h"

#include <string>
#include <vector>

namespace dosinternal
{

// What a failed call was doing, where one errno means different things
// (EIO is a read fault while reading and a write fault while writing).
enum class Doing { Reading, Writing, Other };

// The result code for a system error number, and the one place that keeps
// the last error number for SystemFailureText.
APIRET FromErrno(int err, Doing doing = Doing::Other);

// Writes all n bytes to fd, again after an interruption: NO_ERROR, or why
// not. A regular file that takes nothing on two tries in a row is full
// (ERROR_DISK_FULL); one such try may be a disk at its limit, which the next
// try reports with its own reason. *written (may be null) is the number of
// bytes that went. DosWrite and the services' own files (copies, the
// printer text) all write through this one loop.
APIRET WriteAll(int fd, const void *bytes, size_t n, size_t *written = nullptr);

// The full name of an executable file called `name` in a directory of PATH
// (an empty entry meaning the working directory); "" when there is none.
std::string FindOnPath(const std::string &name);

// Starts `path` (searched on PATH when usePath) with argv, in a process
// group of its own, and waits for it under the wait hook. stdinFd >= 0
// becomes the child's standard input; envp null means this process's
// environment. A child still running after limitMs (0: no limit) is stopped
// with its whole process group: *res is then {EXEC_STOPPED_AT_LIMIT, 0}.
// Fills *res; an error result when it could not start.
APIRET RunChild(const std::string &path, bool usePath, const std::vector<std::string> &argv, int stdinFd,
                char *const *envp, RESULTCODES *res, unsigned long limitMs = 0);

// Opens name for reading without blocking; it must be a regular file.
// Returns the descriptor, or -1 with *rc set (ERROR_NOT_REGULAR_FILE for a
// pipe, device, socket or folder).
int OpenRegularForReading(const std::string &name, APIRET *rc);

// The playing time of the WAV sound open on fd (WavLengthMs), read from the
// start of fd.
long long SoundLengthMs(int fd);

} // namespace dosinternal
