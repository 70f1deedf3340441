// The table behind HFILE, and the checks of a handle's calls, the same on
// every backend; private to platform/system.
//
// A handle names a slot: the slot number in the low 16 bits and the slot's
// generation in the high 16 bits, so a handle that has been closed stays
// invalid when its slot is used again. File is the backend's slot, with at
// least `bool inUse` and `USHORT generation`. Not guarded: the program has
// one thread.
#pragma once

#include "platform/system/dos.h"
#include "platform/system/os2def.h"

#include <cstddef>
#include <vector>

namespace dosinternal
{

template <typename File> class HandleTable
{
  public:
    // The slot of an open handle, or null.
    File *Lookup(HFILE h)
    {
        const ULONG slot = LOUSHORT(h);
        if (slot == 0 || slot > files_.size())
            return nullptr;
        File &f = files_[slot - 1];
        return f.inUse && f.generation == HIUSHORT(h) ? &f : nullptr;
    }

    // Takes a free slot (marked in use) for the caller to fill; *file is
    // it. NULLHANDLE when the table is full.
    HFILE Add(File **file)
    {
        std::size_t slot = 0;
        while (slot < files_.size() && files_[slot].inUse)
            ++slot;
        if (slot == files_.size()) {
            if (files_.size() >= kMaxSlots)
                return NULLHANDLE;
            files_.emplace_back();
        }
        File &f = files_[slot];
        f.inUse = true;
        *file = &f;
        return MAKELONG(static_cast<USHORT>(slot + 1), f.generation);
    }

    // Frees the slot; its handle is invalid from now on.
    void Release(File &f)
    {
        f.inUse = false;
        ++f.generation;
    }

    const std::vector<File> &Slots() const { return files_; }

  private:
    static constexpr std::size_t kMaxSlots = 0xFFFF; // handles live in the low 16 bits
    std::vector<File> files_;
};

// The checks DosRead makes before it reads from the slot `f` (null for a
// handle that names none): the handle, the arguments, the access.
template <typename File> APIRET CheckRead(const File *f, const void *buffer, ULONG cb, const ULONG *actual)
{
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (!actual || (!buffer && cb > 0))
        return ERROR_INVALID_PARAMETER;
    if (!f->canRead)
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

// The checks DosWrite makes before it writes.
template <typename File> APIRET CheckWrite(const File *f, const void *buffer, ULONG cb)
{
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (!buffer && cb > 0)
        return ERROR_INVALID_PARAMETER;
    if (!f->canWrite)
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

// The checks DosSetFileSizeL makes before it sets the size.
template <typename File> APIRET CheckSetSize(const File *f, LONGLONG size)
{
    if (!f)
        return ERROR_INVALID_HANDLE;
    if (!f->canWrite)
        return ERROR_ACCESS_DENIED;
    if (size < 0)
        return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}

} // namespace dosinternal
