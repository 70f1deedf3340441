// Helpers shared by the files of the file and process services; private to
// platform/.
#pragma once

#include "platform/dos.h"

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

// The full name of an executable file called `name` in a directory of PATH
// (an empty entry meaning the working directory); "" when there is none.
std::string FindOnPath(const std::string &name);

// Starts `path` (searched on PATH when usePath) with argv and waits for it.
// stdinFd >= 0 becomes the child's standard input; envp null means this
// process's environment. Fills *res; an error result when it could not start.
APIRET RunChild(const std::string &path, bool usePath, const std::vector<std::string> &argv, int stdinFd,
                char *const *envp, RESULTCODES *res);

// Runs one command line of the program's own command processor ("/C print
// NAME", "/C play file=NAME") and fills *res with its outcome.
APIRET RunCommandProcessor(const std::string &commandLine, RESULTCODES *res);

} // namespace dosinternal
