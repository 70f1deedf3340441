// The services of the command line's answers on POSIX systems: text to the
// standard streams, what a name is, and the working directory.
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using dosinternal::Doing;
using dosinternal::FromErrno;

// Each call rejects bad arguments with ERROR_INVALID_PARAMETER before any system call, and turns a
// failing one's errno into an APIRET. Text goes out through WriteAll, which carries on after short
// writes. Nothing is stored here, but DosSetCurrentDir moves the whole process, so relative names
// in later calls resolve from the new folder.
APIRET DosPutText(ULONG ulStream, PCSZ pszText)
{
    if (!pszText || (ulStream != PUT_OUTPUT && ulStream != PUT_ERROR))
        return ERROR_INVALID_PARAMETER;
    return dosinternal::WriteAll(ulStream == PUT_OUTPUT ? STDOUT_FILENO : STDERR_FILENO, pszText,
                                 std::strlen(pszText));
}

APIRET DosQueryPathKind(PCSZ pszName, PULONG pulKind)
{
    if (!pszName || !*pszName || !pulKind)
        return ERROR_INVALID_PARAMETER;
    struct stat st = {};
    // Lstat does not follow a final symbolic link, so a dangling link is PATH_LINK, not
    // PATH_MISSING.
    if (sys::Lstat(pszName, &st) != 0) {
        // A missing name is an answer, not a failure; other errors leave *pulKind untouched.
        if (errno == ENOENT) {
            *pulKind = PATH_MISSING;
            return NO_ERROR;
        }
        return FromErrno(errno, Doing::Reading);
    }
    *pulKind = S_ISREG(st.st_mode)   ? PATH_FILE
               : S_ISDIR(st.st_mode) ? PATH_FOLDER
               : S_ISLNK(st.st_mode) ? PATH_LINK
                                     : PATH_OTHER;
    return NO_ERROR;
}

APIRET DosCreateDir(PCSZ pszDirName, const void *peaop2)
{
    if (!pszDirName || !*pszDirName || peaop2)
        return ERROR_INVALID_PARAMETER;
    // Made for the user alone or shared, as the user's umask says.
    if (sys::Mkdir(pszDirName, 0777) != 0)
        return errno == EEXIST ? ERROR_FILE_EXISTS : FromErrno(errno, Doing::Writing);
    return NO_ERROR;
}

APIRET DosSetCurrentDir(PCSZ pszDir)
{
    if (!pszDir || !*pszDir)
        return ERROR_INVALID_PARAMETER;
    if (sys::Chdir(pszDir) != 0)
        return FromErrno(errno);
    return NO_ERROR;
}

APIRET DosQueryCurrentDirName(PSZ pszDir, ULONG cbDir)
{
    if (!pszDir || cbDir == 0)
        return ERROR_INVALID_PARAMETER;
    // cbDir must count the closing NUL: "/tmp" needs 5 bytes, and 4 gives ERROR_BUFFER_OVERFLOW
    // with an empty string.
    if (!getcwd(pszDir, cbDir)) {
        pszDir[0] = '\0';
        return errno == ERANGE ? ERROR_BUFFER_OVERFLOW : FromErrno(errno);
    }
    return NO_ERROR;
}
