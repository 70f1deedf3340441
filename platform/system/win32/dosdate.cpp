// The local date and time from the Windows clock (GetLocalTime).
#include "platform/system/win32/win32internal.h"

namespace dosinternal
{

void LocalDateTime(DATETIME *pdt)
{
    wsys::LocalTime now;
    wsys::GetLocalTime(&now);
    pdt->hours = static_cast<UCHAR>(now.hour);
    pdt->minutes = static_cast<UCHAR>(now.minute);
    pdt->seconds = static_cast<UCHAR>(now.second);
    pdt->hundredths = static_cast<UCHAR>(now.milliseconds / 10);
    pdt->day = static_cast<UCHAR>(now.day);
    pdt->month = static_cast<UCHAR>(now.month);
    pdt->year = static_cast<USHORT>(now.year);
    pdt->timezone = static_cast<SHORT>(now.biasMinutes); // minutes west of Greenwich
    pdt->weekday = static_cast<UCHAR>(now.weekday);
}

} // namespace dosinternal
