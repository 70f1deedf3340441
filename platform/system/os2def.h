// Basic types of the platform layer.
//
// The program is written against the services of an old message-driven
// desktop platform and keeps their names (ULONG, HWND, MPARAM ...). This
// header gives those names fixed widths on every backend: a ULONG is 32 bits
// here as it was there, whatever the width of `unsigned long` on the machine.
// They clash with the Windows headers' own names of the same spelling, so
// no file includes both (platform/system/win32/ keeps them apart).
#pragma once

#include <cstdint>

using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t; // file positions and sizes
using BOOL = std::uint32_t;
using APIRET = ULONG;

using PSZ = char *;
using PCSZ = const char *;
using PCH = char *;
using PCHAR = char *;
using PCCH = const char *;
using PVOID = void *;
using PULONG = ULONG *;
using PLONGLONG = LONGLONG *;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are 32-bit numbers; 0 is "no handle". A file handle belongs to
// the system services; the others name the window layer's objects (its
// anchor block and queue, windows, presentation spaces, pictures, pointers,
// regions and resource modules) and are declared here so both layers share
// one handle type.
using HFILE = ULONG;
using PHFILE = HFILE *;
using HMODULE = ULONG;
using HAB = ULONG;
using HMQ = ULONG;
using HWND = ULONG;
using PHWND = HWND *;
using HPS = ULONG;
using HBITMAP = ULONG;
using HPOINTER = ULONG;
using HRGN = ULONG;

constexpr ULONG NULLHANDLE = 0;

constexpr USHORT LOUSHORT(ULONG l)
{
    return static_cast<USHORT>(l & 0xFFFFu);
}
constexpr USHORT HIUSHORT(ULONG l)
{
    return static_cast<USHORT>(l >> 16);
}
constexpr ULONG MAKELONG(USHORT lo, USHORT hi)
{
    return static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16);
}
