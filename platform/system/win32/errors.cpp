// Windows error codes as the platform's result codes, and the text of a
// general failure. The common codes share their numbers with the result
// codes (a file not found is 2 on both); the others are mapped here.
#include "platform/system/win32/win32internal.h"

#include <algorithm>
#include <string>

namespace
{
std::uint32_t lastError = 0;
}

namespace dosinternal
{

APIRET FromWin32(std::uint32_t error, bool writing)
{
    lastError = error;
    switch (error) {
    case 0:
        return NO_ERROR;
    case wsys::kErrorFileNotFound:
    case wsys::kErrorInvalidName:
        return ERROR_FILE_NOT_FOUND;
    case wsys::kErrorPathNotFound:
        return ERROR_PATH_NOT_FOUND;
    case wsys::kErrorAlreadyExists:
    case wsys::kErrorFileExists:
        return ERROR_FILE_EXISTS;
    case wsys::kErrorLockViolation:
    case wsys::kErrorSharingViolation:
        return ERROR_SHARING_VIOLATION;
    case wsys::kErrorHandleDiskFull:
    case wsys::kErrorDiskFull:
        return ERROR_DISK_FULL;
    case wsys::kErrorDirectory:
        return ERROR_NOT_REGULAR_FILE;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
        return writing ? ERROR_WRITE_FAULT : ERROR_READ_FAULT;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_BAD_FORMAT:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_WRITE_PROTECT:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_GEN_FAILURE:
        return error; // the same number on both
    default:
        return ERROR_GEN_FAILURE;
    }
}

APIRET LastResult(bool writing)
{
    return FromWin32(wsys::LastError(), writing);
}

PCSZ SystemFailureText()
{
    static std::string text;
    text = "the system reported error " + std::to_string(lastError);
    return text.c_str();
}

APIRET WideName(PCSZ name, std::wstring *wide)
{
    if (!name || !*name)
        return ERROR_INVALID_PARAMETER;
    return wsys::Widen(name, wide) ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}

bool PauseBeforeRetry(std::uint32_t *waitedMs, std::uint32_t deadlineMs)
{
    if (*waitedMs >= deadlineMs)
        return false;
    // 1, 2, 4 ... ms, at most 50 ms a pause.
    std::uint32_t pause = *waitedMs == 0 ? 1 : std::min<std::uint32_t>(*waitedMs, 50);
    pause = std::min(pause, deadlineMs - *waitedMs);
    wsys::Sleep(pause);
    *waitedMs += pause;
    return true;
}

} // namespace dosinternal
