// The pages of a LBOXBLOCK over POSIX mappings: anonymous private pages,
// enlarged by remapping, so growing moves no byte and only the pages written
// count as memory.
#include "platform/system/dospages.h"

#include <sys/mman.h>

void *DosGrowPages(void *data, std::size_t oldCapacity, std::size_t capacity)
{
    void *grown = data ? mremap(data, oldCapacity, capacity, MREMAP_MAYMOVE)
                       : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        return nullptr;
    // Large pages where the system lends them: a block of a hundred
    // megabytes is then written with dozens of page faults, not tens of
    // thousands.
    madvise(grown, capacity, MADV_HUGEPAGE);
    return grown;
}

void DosFreePages(void *data, std::size_t capacity)
{
    munmap(data, capacity);
}
