// The program's file operations as whole units, for the fault, crash and
// two-process tests: the golfer and course deletion cascades (rounds, then
// the register), the round deletion and the three appends, each a list of
// stages (one rewrite with backup or one append per stage) run in order, as
// the dialogs run them, stopping at the first stage that did not go through.
//
// Each operation also says, from any starting set of files, which sets of
// files it may leave: S0 (nothing done) ... Sn (every stage done). A stage
// that failed must leave its files as they were; a failure must never be
// taken for success.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/dos.h"

namespace robustness
{

using File = std::optional<std::string>; // nullopt: no such file
using Snapshot = std::map<std::string, File>;

// Every file an operation may touch: the data files, their backups, the
// rewrite's NEW.DAT and its temporary backup names X.NBK.
const std::vector<std::string> &WatchedFiles();
// Reads every watched file of the working directory.
Snapshot Take();
// Makes the working directory hold exactly the present files of s, and no
// watched file set aside ("<name>~") by a replace.
void Lay(const Snapshot &s);
// A short description of how two snapshots differ, for failure messages.
std::string Differences(const Snapshot &expected, const Snapshot &got);

struct Stage {
    enum class Kind { Rewrite, Append } kind;
    std::string base; // GOLFER, COURSE or ROUNDS
    ULONG recordSize;
    std::function<bool(const void *)> keep;         // Rewrite
    std::function<void(const void *, void *)> copy; // Rewrite
    std::string record;                             // Append: the bytes appended
    std::function<APIRET()> append;                 // Append: the program's append call
};

// What running an operation came to.
struct Outcome {
    int stagesInPlace = 0;        // stages whose new files stand
    bool reportedFailure = false; // some stage said it failed (also a failed directory flush)
    std::string detail;           // the failed step and file, for messages
};

struct Operation {
    std::string label;
    std::vector<Stage> stages;
    // The program's own runner of the stages, where it has one (the
    // deletion cascades); otherwise Run goes through the stages itself.
    std::function<Outcome()> run;
    // For a deletion cascade: what of the deleted name is left that no
    // command can reach any more (its rounds, with the name gone from its
    // register), described; "" when nothing is. Null for other operations.
    std::function<std::string(const Snapshot &)> unreachable;
    bool Rewrites() const;
};

// Runs the operation as the program does: a cascade through the program's
// cascade runner; other stages in order, stopping at the first that did not
// go through.
Outcome Run(const Operation &op);

// A data file after one record is appended to it: a partial last record
// completed with zero bytes, then the record.
std::string Appended(const File &file, const std::string &record);

// S0 ... Sn from a starting set of files: after k stages, the files the
// first k stages leave. NEW.DAT and X.NBK are left out of the states (they
// are checked on their own).
std::vector<Snapshot> States(const Operation &op, const Snapshot &start);

// The six operations over the fixture files below.
std::vector<Operation> ProgramOperations();

// Starting points: every data file with a backup of an earlier version;
// the same with a NEW.DAT left by a rewrite that was cut short; the first
// use (registers but no log and no backups).
struct Start {
    std::string label;
    Snapshot files;
};
std::vector<Start> Starts();

// A round that no fixture holds, for "the next append works".
std::string FreshRound(int n);

// The records of a file of records of `size` bytes as the readers show
// them: a partial last one with a zero tail.
std::vector<std::string> RecordsOf(const File &file, ULONG size);

// Opens and closes each data file, as the program does when it starts (on
// Windows an open puts back a data file that a replace had moved aside).
void OpenTheDataFiles();

// Names of fixture records the operations act on.
inline constexpr char GONE_GOLFER[] = "Gone Golfer";
inline constexpr char GONE_COURSE[] = "Gone Course";

} // namespace robustness
