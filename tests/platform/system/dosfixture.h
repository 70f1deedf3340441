// Helpers shared by the file and process service tests.
#pragma once

#include "platform/system/dos.h"
#include "tests/support/tempdir.h"

#include <string>

namespace dostest
{

// The three open forms the program uses.
struct OpenForm {
    const char *name;
    ULONG flags;
    ULONG mode;
};
constexpr OpenForm kRead = {"read", OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                            OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY};
constexpr OpenForm kAppend = {"append", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                              OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY};
constexpr OpenForm kNewFile = {"new file", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                               OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY};
// A reader that keeps writers out (as a rewrite reads its file).
constexpr OpenForm kGuardedRead = {"guarded read", OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                                   OPEN_SHARE_DENYWRITE | OPEN_ACCESS_READONLY};

inline APIRET Open(const char *file, const OpenForm &form, HFILE *h, ULONG *action = nullptr)
{
    ULONG ignored = 0;
    return DosOpen(file, h, action ? action : &ignored, 0, FILE_NORMAL, form.flags, form.mode, nullptr);
}

// Appends text at the end of the file as the program appends a record.
inline APIRET Append(HFILE h, const std::string &text)
{
    LONGLONG at = 0;
    ULONG written = 0;
    APIRET rc = DosSetFilePtrL(h, 0, FILE_END, &at);
    if (rc == NO_ERROR)
        rc = DosWrite(h, text.data(), static_cast<ULONG>(text.size()), &written);
    return rc;
}

// The number of descriptors this process has open.
int OpenDescriptors();

} // namespace dostest
