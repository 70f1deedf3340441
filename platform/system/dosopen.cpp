// DosOpen's rules for its arguments, the same on every backend.
#include "platform/system/dosinternal.h"

namespace dosinternal
{

bool ValidOpenArguments(ULONG fsOpenFlags, ULONG fsOpenMode)
{
    ULONG ifExists = fsOpenFlags & 0x000F;
    ULONG ifNew = fsOpenFlags & 0x00F0;
    ULONG access = fsOpenMode & 0x0007;
    ULONG share = fsOpenMode & 0x0070;
    if (fsOpenFlags & ~0x00FFu)
        return false;
    if (ifExists > OPEN_ACTION_REPLACE_IF_EXISTS || (ifNew != 0 && ifNew != OPEN_ACTION_CREATE_IF_NEW))
        return false;
    if (ifExists == OPEN_ACTION_FAIL_IF_EXISTS && ifNew == OPEN_ACTION_FAIL_IF_NEW)
        return false; // nothing could ever be opened
    if (access > OPEN_ACCESS_READWRITE || (share != OPEN_SHARE_DENYWRITE && share != OPEN_SHARE_DENYNONE))
        return false;
    // Emptying a file needs a handle that writes.
    return !(ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && access == OPEN_ACCESS_READONLY);
}

} // namespace dosinternal
