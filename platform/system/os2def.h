// Basic types of the platform layer.
//
// The program is written against the services of an old message-driven
// desktop platform and keeps their names (ULONG, HWND, MPARAM ...). This
// header gives those names fixed widths on Linux: a ULONG is 32 bits here as
// it was there, whatever the width of `unsigned long` on this machine.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t; // file positions and sizes
using BOOL = std::uint32_t;
using APIRET = ULONG;
using VOID = void;

using PSZ = char *;
using PCSZ = const char *;
using PCH = char *;
using PCHAR = char *;
using PCCH = const char *;
using PVOID = void *;
using PBYTE = BYTE *;
using PULONG = ULONG *;
using PLONG = LONG *;
using PLONGLONG = LONGLONG *;
using PUSHORT = USHORT *;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are 32-bit numbers; 0 is "no handle".
using LHANDLE = ULONG;
using HFILE = LHANDLE;
using HMODULE = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HPS = LHANDLE;
using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HRGN = LHANDLE;
using PHFILE = HFILE *;
using PHWND = HWND *;

constexpr LHANDLE NULLHANDLE = 0;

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
constexpr ULONG MAKEULONG(USHORT lo, USHORT hi)
{
    return MAKELONG(lo, hi);
}
