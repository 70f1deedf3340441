// The one map from POSIX error numbers to the platform's result codes, and
// the text of a general failure.
#include "platform/system/posix/posixinternal.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{
// Translates errno values into APIRET codes and can later describe the most recent one in words.
// FromErrno stores the number here before choosing a code, and SystemFailureText reads it back.
// The text therefore belongs to the latest FromErrno call, so fetch it before another call is
// translated. The variable is process-wide and has no lock.
int lastErrno = 0;
}

namespace dosinternal
{

APIRET FromErrno(int err, Doing doing)
{
    // Stored even when err is 0, so translating a success resets the later text to "a failure".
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
    // EOPNOTSUPP has the same value as ENOTSUP on Linux; adding it as a case would not compile
    // there.
    case ENOTSUP:
    case ENOSYS:
        return ERROR_NOT_SUPPORTED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

PCSZ SystemFailureText()
{
    // Say what the system said, in the lower-case style of the other texts.
    if (lastErrno == EIO)
        return "an input/output error occurred";
    // Static so that the returned pointer outlives the call; the next call that gets this far
    // overwrites it.
    static std::string text;
    text = "the system reported: ";
    size_t lead = text.size();
    text += lastErrno ? std::strerror(lastErrno) : "a failure";
    // "Permission denied" becomes "permission denied". The unsigned char cast matters because
    // tolower is undefined for negative values.
    text[lead] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[lead])));
    return text.c_str();
}

} // namespace dosinternal
