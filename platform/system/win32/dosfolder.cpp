// The data folder on Windows: Tallivar in the user's Documents folder,
// wherever the shell keeps it (moved to another drive, or redirected to a
// server, by the user or their administrator).
#include "platform/system/win32/win32internal.h"

#include <string>

namespace dosinternal
{

APIRET UserDocumentsFolder(std::string *folder)
{
    std::wstring documents;
    if (!wsys::DocumentsFolder(&documents))
        return LastResult();
    if (documents.empty())
        return ERROR_PATH_NOT_FOUND;
    if (documents.back() != L'\\' && documents.back() != L'/')
        documents += L'\\';
    *folder = wsys::ToUtf8(documents);
    return NO_ERROR;
}

APIRET EnterFolder(const std::string &name)
{
    std::wstring wide;
    APIRET rc = WideName(name.c_str(), &wide);
    if (rc != NO_ERROR)
        return rc;
    if (!wsys::MakeFolder(wide) && wsys::LastError() != wsys::kErrorAlreadyExists)
        return LastResult(true);
    if (!wsys::SetWorkingFolder(wide))
        return wsys::LastError() == wsys::kErrorDirectory ? ERROR_FILE_EXISTS : LastResult();
    return NO_ERROR;
}

} // namespace dosinternal
