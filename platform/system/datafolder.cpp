// DosEnterDataFolder: the data folder's name and the copy handed back; the
// backend says where the user's documents are and enters the folder.
#include "platform/system/dosinternal.h"

#include <algorithm>
#include <cstring>
#include <string>

APIRET DosEnterDataFolder(PSZ pszFolder, ULONG cbFolder)
{
    std::string folder;
    APIRET rc = dosinternal::UserDocumentsFolder(&folder);
    if (rc == NO_ERROR)
        folder += "Tallivar";
    else
        folder.clear();
    if (pszFolder && cbFolder > 0) {
        size_t n = std::min(folder.size(), static_cast<size_t>(cbFolder - 1));
        std::memcpy(pszFolder, folder.data(), n);
        pszFolder[n] = 0;
    }
    return rc == NO_ERROR ? dosinternal::EnterFolder(folder) : rc;
}
