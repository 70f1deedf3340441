// RewriteWithBackup: the one way a record leaves a data file.
//
// X.DAT is whole at every instant and nothing is lost:
//   0. X.DAT must be a file the program may write: it is opened for writing
//      (and closed again), which refuses it exactly when an append to it
//      would be refused. A file the user made read-only is not replaced
//      behind their back.
//   1. NEW.DAT is opened first, in the new-file form with writing denied:
//      a file made new by this open, never one that was there before and
//      never through a symbolic link. NEW.DAT is one name for all data
//      files, so its lock serialises the rewrites of two copies of the
//      program. X.DAT is then opened for reading and writing with writing
//      denied: an append by another copy waits for the rewrite instead of
//      going into a file that is being copied (and, having waited, opens
//      the new X.DAT). NEW.DAT takes X.DAT's permission bits. An X.NBK
//      left by an interrupted rewrite goes between the two opens.
//   2. X.DAT is read and the kept records are written in large blocks;
//      every read and write is checked.
//   3. NEW.DAT is flushed to the disk and stays open (locked) until renamed.
//   4. The backup is made as a second name of X.DAT, X.NBK (a link where the
//      file system has links, else a flushed copy), so the previous version
//      never leaves the directory.
//   5. NEW.DAT replaces X.DAT in one rename: X.DAT is the old or the new
//      version, never missing and never half written.
//   6. X.NBK replaces X.BAK; should that fail, the old X.DAT is put back.
//   7. The directory is flushed to the disk.
// A failure before step 5 removes NEW.DAT and X.NBK and leaves X.DAT and
// X.BAK as they were. A failure of the final directory flush comes after the
// files are in place: it is reported but not undone.
#include "records/rewrite.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr char NEW_FILE[] = "NEW.DAT";
// Output is gathered and written in blocks of about this size: large enough
// that a million rounds take about a hundred writes, small enough to hold.
constexpr ULONG COPY_BLOCK_BYTES = 1u << 20;

// Base names are the program's own (GOLFER, COURSE, ROUNDS); anything that
// could reach outside the working directory is refused.
bool ValidBaseName(const char *baseName)
{
    if (!baseName)
        return false;
    std::size_t length = strnlen(baseName, 9);
    if (length == 0 || length > 8)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = baseName[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

RewriteResult Failure(APIRET rc, RewriteStep step, const std::string &file)
{
    RewriteResult result;
    result.rc = rc != NO_ERROR ? rc : ERROR_GEN_FAILURE;
    result.step = step;
    // Names are the program's own 8.3 names, which always fit.
    std::snprintf(result.file, sizeof result.file, "%s", file.c_str());
    return result;
}

APIRET WriteAll(HFILE file, const unsigned char *bytes, ULONG size)
{
    if (size == 0)
        return NO_ERROR;
    ULONG written = 0;
    APIRET rc = DosWrite(file, bytes, size, &written);
    if (rc != NO_ERROR)
        return rc;
    return written == size ? NO_ERROR : ERROR_FILE_NOT_COMPLETE;
}

// What a rewrite has open and made so far, for the undo of a failed one.
struct Rewrite {
    std::string dataName; // X.DAT
    std::string linkName; // X.NBK: the backup being made, renamed to X.BAK at the end
    std::string bakName;  // X.BAK
    HFILE newFile = NULLHANDLE;
    HFILE dataFile = NULLHANDLE; // NULLHANDLE when X.DAT is missing
};

void CloseAll(Rewrite &rw)
{
    if (rw.dataFile != NULLHANDLE)
        DosClose(rw.dataFile);
    if (rw.newFile != NULLHANDLE)
        DosClose(rw.newFile);
    rw.dataFile = rw.newFile = NULLHANDLE;
}

// Undo before X.DAT has been replaced: NEW.DAT is deleted while its lock is
// still ours, so that it is never another rewrite's NEW.DAT that goes.
RewriteResult Abandon(Rewrite &rw, RewriteResult failure)
{
    DosDelete(NEW_FILE);
    DosDelete(rw.linkName.c_str());
    CloseAll(rw);
    return failure;
}

// Steps 2 and 3: copies the kept records of X.DAT into NEW.DAT and flushes
// it. X.DAT is read in blocks of whole records; a partial record at its end
// is handed on as a whole one whose missing bytes are zero. Kept records are
// gathered in a block of the same size and written when it is full.
RewriteResult CopyKept(Rewrite &rw, ULONG recordSize, const std::function<bool(const void *)> &keep,
                       const std::function<void(const void *, void *)> &copy)
{
    const ULONG blockBytes =
        COPY_BLOCK_BYTES > recordSize ? COPY_BLOCK_BYTES / recordSize * recordSize : recordSize;
    std::vector<unsigned char> input(blockBytes);
    std::vector<unsigned char> output(blockBytes);
    ULONG have = 0;   // bytes read but not yet handed on (less than a record between reads)
    ULONG filled = 0; // bytes gathered in output
    bool end = rw.dataFile == NULLHANDLE;
    while (!end) {
        ULONG got = 0;
        APIRET rc = DosRead(rw.dataFile, input.data() + have, blockBytes - have, &got);
        // A read that fails is not the end of the file: stopping there would
        // drop the records behind it.
        if (rc != NO_ERROR)
            return Failure(rc, RewriteStep::Read, rw.dataName);
        if (got == 0) {
            end = true;
            if (have == 0)
                break;
            std::memset(input.data() + have, 0, recordSize - have);
            have = recordSize;
        } else {
            have += got;
        }
        const ULONG whole = have / recordSize * recordSize;
        for (ULONG at = 0; at < whole; at += recordSize) {
            const unsigned char *record = input.data() + at;
            if (keep && !keep(record))
                continue;
            if (filled + recordSize > blockBytes) {
                rc = WriteAll(rw.newFile, output.data(), filled);
                if (rc != NO_ERROR)
                    return Failure(rc, RewriteStep::Write, NEW_FILE);
                filled = 0;
            }
            unsigned char *out = output.data() + filled;
            std::memset(out, 0, recordSize);
            if (copy)
                copy(record, out);
            else
                CopyWhole(record, out, recordSize);
            filled += recordSize;
        }
        std::memmove(input.data(), input.data() + whole, have - whole);
        have -= whole;
    }
    APIRET rc = WriteAll(rw.newFile, output.data(), filled);
    if (rc != NO_ERROR)
        return Failure(rc, RewriteStep::Write, NEW_FILE);
    rc = DosResetBuffer(rw.newFile);
    if (rc != NO_ERROR)
        return Failure(rc, RewriteStep::Flush, NEW_FILE);
    return RewriteResult();
}

} // namespace

const char *RewriteStepName(RewriteStep step)
{
    switch (step) {
    case RewriteStep::None:
        return "";
    case RewriteStep::Open:
        return "open";
    case RewriteStep::Read:
        return "read";
    case RewriteStep::Write:
        return "write";
    case RewriteStep::Flush:
        return "flush";
    case RewriteStep::Backup:
        return "backup";
    case RewriteStep::Replace:
        return "replace";
    case RewriteStep::Sync:
        return "sync";
    }
    return "";
}

void CopyWhole(const void *in, void *out, ULONG recordSize)
{
    std::memcpy(out, in, recordSize);
}

RewriteResult CheckRewritable(const char *baseName)
{
    if (!ValidBaseName(baseName))
        return Failure(ERROR_INVALID_PARAMETER, RewriteStep::Open, "");
    const std::string dataName = std::string(baseName) + ".DAT";
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    // The append's own test: an open for writing. Nothing is locked, so
    // this never waits.
    APIRET rc = DosOpen(dataName.c_str(), &file, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                        OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY, nullptr);
    if (rc == ERROR_FILE_NOT_FOUND)
        return RewriteResult();
    if (rc != NO_ERROR)
        return Failure(rc, RewriteStep::Open, dataName);
    DosClose(file);
    return RewriteResult();
}

RewriteResult RewriteWithBackup(const char *baseName, ULONG recordSize,
                                const std::function<bool(const void *record)> &keep,
                                const std::function<void(const void *in, void *out)> &copy)
{
    if (!ValidBaseName(baseName) || recordSize == 0)
        return Failure(ERROR_INVALID_PARAMETER, RewriteStep::Open, ValidBaseName(baseName) ? baseName : "");
    // 0. Nothing is touched for a file the program may not write.
    RewriteResult allowed = CheckRewritable(baseName);
    if (allowed.rc != NO_ERROR)
        return allowed;
    Rewrite rw;
    rw.dataName = std::string(baseName) + ".DAT";
    rw.linkName = std::string(baseName) + ".NBK";
    rw.bakName = std::string(baseName) + ".BAK";

    // 1. NEW.DAT first: its lock is what keeps two rewrites apart.
    ULONG action = 0;
    APIRET rc = DosOpen(NEW_FILE, &rw.newFile, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                        OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
    if (rc != NO_ERROR) {
        // A sharing violation means another copy of the program is in the
        // middle of a rewrite: its NEW.DAT is left alone. So is a folder or
        // a pipe of that name, which is not ours.
        if (rc != ERROR_SHARING_VIOLATION && rc != ERROR_NOT_REGULAR_FILE)
            DosDelete(NEW_FILE);
        return Failure(rc, RewriteStep::Open, NEW_FILE);
    }
    // X.NBK is this rewrite's own temporary name; one left by an interrupted
    // rewrite is stale (X.BAK or X.DAT hold its data) and goes now, under
    // NEW.DAT's lock and before X.DAT is opened: a name of a file that this
    // process holds open may stay until the file is closed (Windows keeps a
    // deleted name while a handle has the file), and X.NBK names X.DAT.
    rc = DosDelete(rw.linkName.c_str());
    if (rc != NO_ERROR && rc != ERROR_FILE_NOT_FOUND)
        return Abandon(rw, Failure(rc, RewriteStep::Backup, rw.linkName));
    // Opened for writing too, though nothing is written to it: the open
    // refuses a file the program may not write, as at step 0, should it
    // have changed meanwhile.
    rc = DosOpen(rw.dataName.c_str(), &rw.dataFile, &action, 0, FILE_NORMAL,
                 OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                 OPEN_SHARE_DENYWRITE | OPEN_ACCESS_READWRITE, nullptr);
    bool missing = rc == ERROR_FILE_NOT_FOUND;
    if (rc != NO_ERROR && !missing)
        return Abandon(rw, Failure(rc, RewriteStep::Open, rw.dataName));
    if (missing)
        rw.dataFile = NULLHANDLE;
    // The new version keeps the permissions the user gave the file.
    if (!missing) {
        rc = DosCopyPermissions(rw.dataFile, rw.newFile);
        if (rc != NO_ERROR)
            return Abandon(rw, Failure(rc, RewriteStep::Open, NEW_FILE));
    }

    // 2, 3. Copy the kept records and flush them.
    RewriteResult copied = CopyKept(rw, recordSize, keep, copy);
    if (copied.rc != NO_ERROR)
        return Abandon(rw, copied);

    if (!missing) {
        // 4. The backup as a second name of the current X.DAT (a stale
        //    X.NBK went at step 1).
        rc = DosLinkOrCopy(rw.dataName.c_str(), rw.linkName.c_str());
        if (rc != NO_ERROR)
            return Abandon(rw, Failure(rc, RewriteStep::Backup, rw.linkName));
        // 5. The new version in place, in one step.
        rc = DosReplace(NEW_FILE, rw.dataName.c_str());
        if (rc != NO_ERROR)
            return Abandon(rw, Failure(rc, RewriteStep::Replace, rw.dataName));
        // 6. The backup under its own name. Should that fail, the previous
        //    X.DAT goes back in place (which also drops the new version) and
        //    X.BAK is as it was.
        rc = DosReplace(rw.linkName.c_str(), rw.bakName.c_str());
        if (rc != NO_ERROR) {
            DosReplace(rw.linkName.c_str(), rw.dataName.c_str());
            CloseAll(rw);
            return Failure(rc, RewriteStep::Backup, rw.bakName);
        }
    } else {
        // 5. No X.DAT: the new (empty) one must not replace a file that
        //    another copy of the program may have created meanwhile.
        rc = DosMove(NEW_FILE, rw.dataName.c_str());
        if (rc != NO_ERROR)
            return Abandon(rw, Failure(rc, RewriteStep::Replace, rw.dataName));
        // 6. There is no previous version; an X.BAK of an older one goes, as
        //    it always did. Should that fail, the new X.DAT goes too (its
        //    lock is still ours, so nobody has written to it).
        rc = DosDelete(rw.bakName.c_str());
        if (rc != NO_ERROR && rc != ERROR_FILE_NOT_FOUND) {
            DosDelete(rw.dataName.c_str());
            CloseAll(rw);
            return Failure(rc, RewriteStep::Backup, rw.bakName);
        }
    }

    // 7. Make the renames durable. The files are in place whatever this says.
    rc = DosSyncDirectory();
    CloseAll(rw);
    if (rc != NO_ERROR)
        return Failure(rc, RewriteStep::Sync, rw.dataName);
    return RewriteResult();
}
