// The one way a record leaves a data file: X.DAT is copied through NEW.DAT,
// keeping the records that pass a test, and the previous X.DAT is kept as
// X.BAK.
#pragma once

#include <functional>

#include "platform/system/dos.h"

// The step of a rewrite that failed.
enum class RewriteStep {
    None,    // nothing failed
    Open,    // X.DAT may not be written, or X.DAT or NEW.DAT would not open
    Read,    // reading X.DAT
    Write,   // writing NEW.DAT
    Flush,   // NEW.DAT to the disk
    Backup,  // the previous X.DAT kept as X.BAK
    Replace, // NEW.DAT over X.DAT
    Sync,    // the directory, after the files are in place: the new X.DAT and X.BAK stand
};

// The step in a word ("open", "read", "write", "flush", "backup",
// "replace", "sync"; "" for None), for messages.
const char *RewriteStepName(RewriteStep step);

// What happened to a rewrite, for the caller to report.
struct RewriteResult {
    APIRET rc = NO_ERROR; // NO_ERROR: X.DAT holds the kept records, X.BAK the previous X.DAT
    RewriteStep step = RewriteStep::None;
    // The file it failed on: an 8.3 name (X.DAT, X.NBK, X.BAK, NEW.DAT), or
    // "" when the base name itself was refused.
    char file[13] = "";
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
// rc says why, with step Open and file X.DAT. Touches nothing.
RewriteResult CheckRewritable(const char *baseName);

// The copy rule "byte for byte".
void CopyWhole(const void *in, void *out, ULONG recordSize);
