// The one way a record leaves a data file: X.DAT is copied through NEW.DAT,
// keeping the records that pass a test, and the previous X.DAT is kept as
// X.BAK.
#pragma once

#include <functional>

#include "platform/system/dos.h"

// What happened to a rewrite, for the caller to report.
struct RewriteResult {
    APIRET rc = NO_ERROR; // NO_ERROR: X.DAT holds the kept records, X.BAK the previous X.DAT
    // What failed: "open", "read", "write", "flush" (NEW.DAT to the disk),
    // "backup", "replace" (NEW.DAT over X.DAT), "sync" (the directory, after
    // the files are in place: the new X.DAT and X.BAK stand).
    const char *step = "";
    const char *file = ""; // the file it failed on; valid for the life of the program
};

// keep(record) decides whether a record goes into the new file; copy(in,
// out) fills a zeroed output record from a kept one. On any failure X.DAT
// and X.BAK stay as they were and NEW.DAT is removed. An X.DAT the program
// may not write (CheckRewritable) is refused before anything is touched.
// The new X.DAT has the permission bits of the one it replaces.
RewriteResult RewriteWithBackup(const char *baseName, ULONG recordSize,
                                const std::function<bool(const void *record)> &keep,
                                const std::function<void(const void *in, void *out)> &copy);

// Whether X.DAT may be replaced by a rewrite: it is missing, or the program
// may write it, as an append decides that (an open for writing). Otherwise
// rc says why, with step "open" and file X.DAT. Touches nothing.
RewriteResult CheckRewritable(const char *baseName);

// The copy rule "byte for byte".
void CopyWhole(const void *in, void *out, ULONG recordSize);
