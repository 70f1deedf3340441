// Inside the window layer: the memory of a LBOXBLOCK, in whole pages, as
// each backend gets it from its system (qt/pages.cpp over POSIX mappings).
#pragma once

#include <cstddef>

namespace pm
{

// `capacity` bytes of zeroed pages holding the `oldCapacity` bytes at `data`
// (null, 0: none yet), moved as little as the system allows; null when the
// system has no room (the old pages then stay).
void *GrowPages(void *data, std::size_t oldCapacity, std::size_t capacity);
// Gives back pages that GrowPages gave.
void FreePages(void *data, std::size_t capacity);

} // namespace pm
