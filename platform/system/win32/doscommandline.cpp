// The services of the command line's answers over the Windows API: text to
// the console the program was started from, what a name is, and the
// working directory.
#include "platform/system/win32/win32internal.h"

#include <cstring>
#include <string>

using dosinternal::LastResult;
using dosinternal::WideName;

// Answers console text, path kind and working directory requests through the wsys layer. The
// functions share one course: refuse bad arguments, pass a name through WideName, make the wsys
// call, and turn a failure into an APIRET. The error is read straight after the failed call,
// before another call can replace it.
APIRET DosPutText(ULONG ulStream, PCSZ pszText)
{
    if (!pszText || (ulStream != PUT_OUTPUT && ulStream != PUT_ERROR))
        return ERROR_INVALID_PARAMETER;
    if (!wsys::PutText(static_cast<int>(ulStream), pszText))
        return LastResult(true);
    return NO_ERROR;
}

// A missing name is an answer, not a failure: PATH_MISSING with NO_ERROR. *pulKind is written only
// when NO_ERROR is returned. The link test comes first because a link to a folder can also be
// marked as a directory.
APIRET DosQueryPathKind(PCSZ pszName, PULONG pulKind)
{
    if (!pszName || !*pszName || !pulKind)
        return ERROR_INVALID_PARAMETER;
    std::wstring wide;
    APIRET rc = WideName(pszName, &wide);
    if (rc == ERROR_FILE_NOT_FOUND) {
        *pulKind = PATH_MISSING;
        return NO_ERROR;
    }
    if (rc != NO_ERROR)
        return rc;
    wsys::Info info;
    if (!wsys::QueryPath(wide, &info)) {
        const std::uint32_t error = wsys::LastError();
        // Path not found covers a name whose parent folder is missing.
        if (error == wsys::kErrorFileNotFound || error == wsys::kErrorPathNotFound) {
            *pulKind = PATH_MISSING;
            return NO_ERROR;
        }
        return LastResult();
    }
    *pulKind = info.reparsePoint ? PATH_LINK
               : info.directory  ? PATH_FOLDER
               : info.disk       ? PATH_FILE
                                 : PATH_OTHER;
    return NO_ERROR;
}

APIRET DosCreateDir(PCSZ pszDirName, const void *peaop2)
{
    // Extended attributes are refused, not ignored: peaop2 must be null.
    if (!pszDirName || !*pszDirName || peaop2)
        return ERROR_INVALID_PARAMETER;
    std::wstring wide;
    APIRET rc = WideName(pszDirName, &wide);
    if (rc != NO_ERROR)
        return rc;
    if (!wsys::MakeFolder(wide))
        return wsys::LastError() == wsys::kErrorAlreadyExists ? ERROR_FILE_EXISTS : LastResult(true);
    return NO_ERROR;
}

// The working directory belongs to the whole process, so later relative names resolve differently.
APIRET DosSetCurrentDir(PCSZ pszDir)
{
    if (!pszDir || !*pszDir)
        return ERROR_INVALID_PARAMETER;
    std::wstring wide;
    APIRET rc = WideName(pszDir, &wide);
    if (rc != NO_ERROR)
        return rc;
    if (!wsys::SetWorkingFolder(wide))
        return LastResult();
    return NO_ERROR;
}

APIRET DosQueryCurrentDirName(PSZ pszDir, ULONG cbDir)
{
    if (!pszDir || cbDir == 0)
        return ERROR_INVALID_PARAMETER;
    // Emptied first, so the failures below leave a valid empty string.
    pszDir[0] = '\0';
    std::wstring wide;
    if (!wsys::WorkingFolder(&wide))
        return LastResult();
    const std::string name = wsys::ToUtf8(wide);
    // Counts UTF-8 bytes plus the NUL: a 7-byte name needs cbDir of at least 8.
    if (name.size() + 1 > cbDir)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pszDir, name.c_str(), name.size() + 1);
    return NO_ERROR;
}
