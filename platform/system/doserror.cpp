// The short texts the program shows for result codes, the same on every
// backend. ERROR_GEN_FAILURE says what the system itself reported, which
// only the backend knows.
#include "platform/system/dosinternal.h"

// Turns a result code into a short lower-case phrase without a full stop, so that a caller can set
// it inside a longer message. Apart from ERROR_GEN_FAILURE, each phrase is a string literal: it
// stays valid for the whole run and must not be freed or changed. The switch keeps no state and
// depends on the code alone, so one code reads the same whichever service returned it.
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
    // The backend describes what the system last reported, so ask for this text before another
    // system call can replace it.
    case ERROR_GEN_FAILURE:
        return dosinternal::SystemFailureText();
    // Any code without a case ends here, so even an unlisted number gives a printable text.
    default:
        return "an unexpected error occurred";
    }
}
