/*
 * Counts this process's open descriptors by listing /proc/self/fd, the listing's own descriptor
 * included.
 */
#include "tests/platform/system/dosfixture.h"

#include <filesystem>

namespace dostest
{

int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

} // namespace dostest
