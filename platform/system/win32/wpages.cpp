// The pages of a LBOXBLOCK from Windows (VirtualAlloc): zeroed pages that
// count as memory only once written. Windows cannot enlarge a region in
// place, so growing moves the bytes into a larger region; the block grows
// by doubling, so each byte moves a few times at most.
#include "platform/system/dospages.h"
#include "platform/system/win32/winapi.h"

#include <cstring>

void *DosGrowPages(void *data, std::size_t oldCapacity, std::size_t capacity)
{
    if (capacity <= oldCapacity && data)
        return data;
    // A fresh region, committed whole: Windows hands out zeroed pages and
    // takes them only when touched.
    void *fresh = VirtualAlloc(nullptr, capacity, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!fresh)
        return nullptr;
    if (data) {
        std::memcpy(fresh, data, oldCapacity);
        VirtualFree(data, 0, MEM_RELEASE);
    }
    return fresh;
}

void DosFreePages(void *data, std::size_t)
{
    if (data)
        VirtualFree(data, 0, MEM_RELEASE);
}
