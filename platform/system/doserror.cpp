// Result codes: the one map from system error numbers to the platform's
// result codes, and the short texts the program shows for them.
#include "platform/system/dos.h"
#include "platform/system/dosinternal.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{
int lastErrno = 0;
}

namespace dosinternal
{

APIRET FromErrno(int err, Doing doing)
{
    lastErrno = err;
    switch (err) {
    case 0:
        return NO_ERROR;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EIO:
        return doing == Doing::Reading   ? ERROR_READ_FAULT
               : doing == Doing::Writing ? ERROR_WRITE_FAULT
                                         : ERROR_GEN_FAILURE;
    case EAGAIN:
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
    case ENOTEMPTY:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOTSUP:
    case ENOSYS:
        return ERROR_NOT_SUPPORTED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

int LastErrno()
{
    return lastErrno;
}

} // namespace dosinternal

PCSZ DosErrorText(APIRET rc)
{
    switch (rc) {
    case NO_ERROR:
        return "no error occurred";
    case ERROR_FILE_NOT_FOUND:
        return "the file was not found";
    case ERROR_PATH_NOT_FOUND:
        return "the folder was not found";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "too many files are open";
    case ERROR_ACCESS_DENIED:
        return "access is denied";
    case ERROR_INVALID_HANDLE:
        return "the file is not open";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "there is not enough memory";
    case ERROR_BAD_FORMAT:
        return "the program cannot be run";
    case ERROR_NOT_SAME_DEVICE:
        return "the file cannot be moved to another disk";
    case ERROR_BAD_COMMAND:
        return "the command is not known";
    case ERROR_WRITE_FAULT:
        return "an input/output error occurred while writing";
    case ERROR_READ_FAULT:
        return "an input/output error occurred while reading";
    case ERROR_SHARING_VIOLATION:
        return "the file is in use by another program";
    case ERROR_NOT_SUPPORTED:
        return "the operation is not supported here";
    case ERROR_FILE_EXISTS:
        return "the file already exists";
    case ERROR_INVALID_PARAMETER:
        return "a parameter is not valid";
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_FILE_NOT_COMPLETE:
        return "the file was not written completely";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the file name is too long";
    case ERROR_WRITE_PROTECT:
        return "the disk is read-only";
    case ERROR_NOT_REGULAR_FILE:
        return "it is not a regular file";
    case ERROR_GEN_FAILURE: {
        // Say what the system said, in the lower-case style of the others.
        if (lastErrno == EIO)
            return "an input/output error occurred";
        static std::string text;
        text = "the system reported: ";
        size_t lead = text.size();
        text += lastErrno ? std::strerror(lastErrno) : "a failure";
        text[lead] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[lead])));
        return text.c_str();
    }
    default:
        return "an unexpected error occurred";
    }
}
