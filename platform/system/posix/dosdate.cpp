// The local date and time from the POSIX clock.
#include "platform/system/dosinternal.h"

#include <ctime>

namespace dosinternal
{

void LocalDateTime(DATETIME *pdt)
{
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm tm = {};
    localtime_r(&now.tv_sec, &tm);
    pdt->hours = static_cast<UCHAR>(tm.tm_hour);
    pdt->minutes = static_cast<UCHAR>(tm.tm_min);
    pdt->seconds = static_cast<UCHAR>(tm.tm_sec);
    pdt->hundredths = static_cast<UCHAR>(now.tv_nsec / 10000000);
    pdt->day = static_cast<UCHAR>(tm.tm_mday);
    pdt->month = static_cast<UCHAR>(tm.tm_mon + 1);
    pdt->year = static_cast<USHORT>(tm.tm_year + 1900);
    // Minutes west of Greenwich, as the old clock counted them.
    pdt->timezone = static_cast<SHORT>(-tm.tm_gmtoff / 60);
    pdt->weekday = static_cast<UCHAR>(tm.tm_wday);
}

} // namespace dosinternal
