// The data folder on POSIX systems: ~/Tallivar, as the desktop's menu
// entry has always used it.
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace dosinternal
{

APIRET UserDocumentsFolder(std::string *folder)
{
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return ERROR_PATH_NOT_FOUND;
    *folder = home;
    if (folder->back() != '/')
        *folder += '/';
    return NO_ERROR;
}

APIRET EnterFolder(const std::string &name)
{
    // Made for the user alone or shared, as the user's umask says.
    if (sys::Mkdir(name.c_str(), 0777) != 0 && errno != EEXIST)
        return FromErrno(errno, Doing::Writing);
    if (sys::Chdir(name.c_str()) != 0)
        return errno == ENOTDIR ? ERROR_FILE_EXISTS : FromErrno(errno);
    return NO_ERROR;
}

} // namespace dosinternal
