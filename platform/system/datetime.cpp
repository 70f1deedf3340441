// The date and time: the backend's local clock, or a fixed test clock.
#include "platform/system/dosinternal.h"

#include <optional>

namespace
{
std::optional<DATETIME> testClock;
}

APIRET DosGetDateTime(DATETIME *pdt)
{
    if (!pdt)
        return ERROR_INVALID_PARAMETER;
    if (testClock)
        *pdt = *testClock;
    else
        dosinternal::LocalDateTime(pdt);
    return NO_ERROR;
}

void DosSetTestDateTime(const DATETIME *pdt)
{
    if (pdt)
        testClock = *pdt;
    else
        testClock.reset();
}
