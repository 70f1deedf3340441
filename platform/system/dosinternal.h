// Helpers shared by the files of the file and process services; private to
// platform/.
#pragma once

#include "platform/system/dos.h"

#include <string>
#include <vector>

namespace dosinternal
{

// What a failed call was doing, where one errno means different things
// (EIO is a read fault while reading and a write fault while writing).
enum class Doing { Reading, Writing, Other };

// The result code for a system error number, and the one place that keeps
// the last error number for DosErrorText.
APIRET FromErrno(int err, Doing doing = Doing::Other);

// The last error number FromErrno saw (0 when none yet).
int LastErrno();

// Writes all n bytes to fd, again after an interruption: NO_ERROR, or why
// not (a write that takes nothing is a full disk). For the services' own
// files (copies, the printer text); DosWrite keeps its own count of what
// went.
APIRET WriteAll(int fd, const void *bytes, size_t n);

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

// Runs one command line of the program's own command processor ("/C print
// NAME", "/C play file=NAME") and fills *res with its outcome.
APIRET RunCommandProcessor(const std::string &commandLine, RESULTCODES *res);

// The limits DosSetExecLimits set.
const EXECLIMITS &ExecLimits();

// A wait of the process services: the hook hears WAIT_BEGIN when the
// outermost scope begins and WAIT_END when it ends; Step() calls it with
// WAIT_STEP.
class WaitScope
{
  public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
    void Step();
};

// The playing time of the WAV sound open on fd in milliseconds, read from
// its RIFF header (the "fmt " chunk's byte rate and the "data" chunk's
// size); -1 when the header does not say. Reads from the start of fd.
long long SoundLengthMs(int fd);

// How long a sound of lengthMs (-1: unknown) may play: its length and the
// margin, at most the play limit.
unsigned long PlayLimitMs(long long lengthMs, const EXECLIMITS &limits);

// Opens name for reading without blocking; it must be a regular file.
// Returns the descriptor, or -1 with *rc set (ERROR_NOT_REGULAR_FILE for a
// pipe, device, socket or folder).
int OpenRegularForReading(const std::string &name, APIRET *rc);

} // namespace dosinternal
