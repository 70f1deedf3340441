// The process services' memory in whole pages, for a block that grows
// large (a list box's block of lines): the program's own addition beside
// dos.h, in plain C++ types so that a backend file speaking its system's
// own API gives it (posix/dospages.cpp over mappings, win32/wpages.cpp over
// VirtualAlloc).
#pragma once

#include <cstddef>

// `capacity` bytes of zeroed pages holding the `oldCapacity` bytes at `data`
// (null, 0: none yet), moved as little as the system allows; null when the
// system has no room (the old pages then stay).
void *DosGrowPages(void *data, std::size_t oldCapacity, std::size_t capacity);
// Gives back pages that DosGrowPages gave.
void DosFreePages(void *data, std::size_t capacity);
