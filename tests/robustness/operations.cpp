// The program's file operations as whole units, and the files they may leave.
#include "tests/robustness/operations.h"

#include <cstdio>
#include <cstring>

#include "records/deletion.h"
#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;

namespace robustness
{

namespace
{

// Take and Lay handle this file like the rest, but States erases it from each state it builds, so
// a leftover one shows up as a difference unless the caller allows for it.
constexpr char NEW_FILE[] = "NEW.DAT";

using recordbytes::GolferBytes;

std::string CourseBytes(const std::string &name, const std::string &rating)
{
    return recordbytes::CourseBytes({name, rating, "120", "6500", "443544354443544354", {}, '\0'});
}

std::string RoundBytes(const std::string &date, const std::string &golfer, const std::string &course)
{
    return Bytes(MakeRound(date, golfer, course, "453445344543454345"));
}

// The round that Rounds, Delete removes: it is in the log twice, and both go.
const std::string &DeletedRound()
{
    // Built once, on first use. Rounds and ProgramOperations both take these same bytes, so the
    // line chosen for deletion is sure to match records that are in the log.
    static const std::string round = RoundBytes("95/06/04", "Cy Coe", "Hilltop");
    return round;
}

std::string Golfers()
{
    // The name to be deleted stands twice, once between two others and once at the end. A rewrite
    // that dropped just the first match would differ from what Rewritten works out.
    return GolferBytes("Ann Able") + GolferBytes(GONE_GOLFER) + GolferBytes("Cy Coe") +
           GolferBytes(GONE_GOLFER);
}

std::string Courses()
{
    return CourseBytes("Lakeside", "72") + CourseBytes(GONE_COURSE, "70") + CourseBytes("Hilltop", "68");
}

// Rounds of every kind the operations tell apart, and a partial record at
// the end (its golfer stays), which a rewrite makes whole.
std::string Rounds()
{
    // The 95/06/06 round carries both the deleted golfer and the deleted course, so either cascade
    // removes it. With 133-byte records the log is 7 whole ones and 50 bytes more, 981 bytes. The
    // golfer deletion drops two and completes the last, leaving 6 * 133 = 798.
    return RoundBytes("95/06/01", "Ann Able", "Lakeside") + RoundBytes("95/06/02", GONE_GOLFER, "Lakeside") +
           RoundBytes("95/06/03", "Ann Able", GONE_COURSE) + DeletedRound() + DeletedRound() +
           RoundBytes("95/06/06", GONE_GOLFER, GONE_COURSE) + RoundBytes("95/06/07", "Cy Coe", "Lakeside") +
           RoundBytes("95/06/08", "Ann Able", "Hilltop").substr(0, 50);
}

Stage RewriteStage(const std::string &base, ULONG size, std::function<bool(const void *)> keep,
                   std::function<void(const void *, void *)> copy)
{
    Stage stage{Stage::Kind::Rewrite, base, size, std::move(keep), std::move(copy), {}, {}};
    return stage;
}

Stage AppendStage(const std::string &base, const std::string &record, std::function<APIRET()> append)
{
    // The stage holds the append twice: record is what States expects to find at the end of the
    // file, append is what Run calls. Both must stand for the same bytes, or every comparison
    // fails.
    Stage stage{Stage::Kind::Append, base, static_cast<ULONG>(record.size()), {}, {}, record,
                std::move(append)};
    return stage;
}

Stage StepStage(const DeletionStep &step)
{
    // The step's own keep and copy also work out the expected file in Rewritten. The comparison
    // therefore tests how files are handled, not whether the step picks the right records.
    return RewriteStage(step.baseName, step.recordSize, step.keep, step.copy);
}

void NoteFailure(Outcome &outcome, const char *base, const RewriteResult &r)
{
    if (r.rc == NO_ERROR)
        return;
    // Text is added, not replaced, so one outcome can name the failures of both steps of a
    // cascade.
    outcome.reportedFailure = true;
    outcome.detail += std::string(" ") + base + ": " + RewriteStepName(r.step) + " " + r.file + " rc " +
                      std::to_string(r.rc) + ";";
}

// A register's deletion, run by the program's cascade runner. roundOfName
// tells the rounds of the deleted name.
Operation CascadeOperation(const std::string &label, const DeletionCascade &cascade,
                           bool (*roundOfName)(const RoundRecord &))
{
    // The order matters: States applies the stages in sequence, and stagesInPlace picks one of its
    // results. The rounds go first, so a cascade cut short leaves a name without rounds, not
    // rounds without a name.
    Operation op{label, {StepStage(cascade.roundsStep), StepStage(cascade.registerStep)}, {}, {}};
    // The cascade is captured by value because the operation is kept and run after this function
    // has returned.
    op.run = [cascade] {
        const CascadeResult result = RunDeletionCascade(cascade);
        Outcome outcome;
        // A failed flush of the directory comes after the files are in place.
        auto inPlace = [](const RewriteResult &r) { return r.rc == NO_ERROR || r.step == RewriteStep::Sync; };
        NoteFailure(outcome, cascade.roundsStep.baseName, result.roundsResult);
        // The register step having run is taken as proof that the rounds are in place, even when
        // their result holds an error such as a failed directory flush.
        if (result.registerRun) {
            ++outcome.stagesInPlace; // the rounds' rewrite stands
            NoteFailure(outcome, cascade.registerStep.baseName, result.registerResult);
            if (inPlace(result.registerResult))
                ++outcome.stagesInPlace;
        } else if (result.roundsResult.rc == NO_ERROR) {
            // The rounds went through without error, yet the register step did not run. Its result
            // then carries the reason, and noting it keeps a half-done cascade from passing as
            // silent.
            NoteFailure(outcome, cascade.registerStep.baseName, result.registerResult); // refused
        }
        return outcome;
    };
    // Gives an empty string when all is well. The snapshot must have an entry for the register and
    // for ROUNDS.DAT, present or not, since at() throws on a name it lacks; Take supplies both.
    op.unreachable = [cascade, roundOfName](const Snapshot &files) {
        const DeletionStep &reg = cascade.registerStep;
        const std::string registerFile = std::string(reg.baseName) + ".DAT";
        for (const std::string &record : RecordsOf(files.at(registerFile), reg.recordSize))
            if (!reg.keep(record.data()))
                return std::string(); // the name is still there to be chosen
        int rounds = 0;
        for (const std::string &record : RecordsOf(files.at("ROUNDS.DAT"), sizeof(RoundRecord))) {
            RoundRecord round;
            // Copied out because a string's bytes need not be aligned for a RoundRecord. RecordsOf
            // has already padded the record to full size, so the copy cannot run past its end.
            std::memcpy(&round, record.data(), sizeof round);
            rounds += roundOfName(round);
        }
        return rounds == 0 ? std::string()
                           : std::to_string(rounds) + " rounds of a name no longer in " + registerFile;
    };
    return op;
}

// The rewrite of one file as the stage describes it, worked out record by
// record: a partial record at the end is a whole one with a zero tail.
std::string Rewritten(const Stage &stage, const std::string &in)
{
    std::string out;
    for (std::size_t at = 0; at < in.size(); at += stage.recordSize) {
        std::string record = in.substr(at, stage.recordSize);
        record.resize(stage.recordSize, '\0');
        if (!stage.keep(record.data()))
            continue;
        // Starts as zeros, so any byte that copy leaves alone has a fixed value in the expected
        // file.
        std::string copied(stage.recordSize, '\0');
        stage.copy(record.data(), copied.data());
        out += copied;
    }
    return out;
}

} // namespace

std::vector<std::string> RecordsOf(const File &file, ULONG size)
{
    // A missing file gives no records, like an empty one. With a size of 133, 981 bytes give 8
    // records, the last one 50 bytes of data and 83 zeros. The size must not be zero, or the loop
    // never advances.
    std::vector<std::string> records;
    const std::string bytes = file.value_or("");
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        records.push_back(bytes.substr(at, size));
        records.back().resize(size, '\0');
    }
    return records;
}

void OpenTheDataFiles()
{
    // Each file is opened for reading and closed again, with nothing read. The open flags refuse
    // to create, so a missing file stays missing and is passed over.
    for (const char *name : {"GOLFER.DAT", "COURSE.DAT", "ROUNDS.DAT"}) {
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        if (DosOpen(name, &file, &action, 0, FILE_NORMAL,
                    OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                    OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr) == NO_ERROR)
            DosClose(file);
    }
}

const std::vector<std::string> &WatchedFiles()
{
    // This list fixes what a snapshot covers. A file not named here is neither recorded by Take
    // nor removed by Lay, so a new data file must be added for its leftovers to be noticed.
    static const std::vector<std::string> names = {
        "GOLFER.DAT", "GOLFER.BAK", "GOLFER.NBK", "COURSE.DAT", "COURSE.BAK",
        "COURSE.NBK", "ROUNDS.DAT", "ROUNDS.BAK", "ROUNDS.NBK", NEW_FILE,
    };
    return names;
}

Snapshot Take()
{
    Snapshot s;
    // A missing file is stored as no value and an empty one as an empty string, so the two compare
    // as different.
    for (const std::string &name : WatchedFiles())
        s[name] = testsupport::FileExists(name) ? File(testsupport::ReadFile(name)) : std::nullopt;
    return s;
}

void Lay(const Snapshot &s)
{
    // Everything watched is removed first, so a name that the snapshot lacks, or holds without a
    // value, ends up absent. The result of remove is ignored because most of these files may not
    // exist.
    for (const std::string &name : WatchedFiles()) {
        std::remove(name.c_str());
        // The name a replace on Windows moves an open data file aside to,
        // should an earlier walk point have left one.
        std::remove((name + "~").c_str());
    }
    for (const auto &[name, content] : s)
        if (content)
            testsupport::WriteFile(name, *content);
}

std::string Differences(const Snapshot &expected, const Snapshot &got)
{
    auto describe = [](const File &f) {
        return f ? std::to_string(f->size()) + " bytes" : std::string("missing");
    };
    std::string text;
    // Walks the expected names alone: a file found only in got is not described. An expected name
    // that got lacks counts as a missing file.
    for (const auto &[name, want] : expected) {
        auto it = got.find(name);
        File have = it == got.end() ? std::nullopt : it->second;
        if (have != want)
            text += " " + name + ": expected " + describe(want) + ", got " + describe(have) +
                    (have && want ? " (other bytes)" : "") + ";";
    }
    return text;
}

bool Operation::Rewrites() const
{
    for (const Stage &stage : stages)
        if (stage.kind == Stage::Kind::Rewrite)
            return true;
    return false;
}

Outcome Run(const Operation &op)
{
    // An operation with its own run function, as the cascades have, is left to it. The others are
    // carried out stage by stage below.
    if (op.run)
        return op.run();
    Outcome outcome;
    for (const Stage &stage : op.stages) {
        bool inPlace = false;
        if (stage.kind == Stage::Kind::Rewrite) {
            RewriteResult r = RewriteWithBackup(stage.base.c_str(), stage.recordSize, stage.keep, stage.copy);
            // A failed flush of the directory comes after the files are in
            // place: the deletion goes on, as the dialogs do.
            inPlace = r.rc == NO_ERROR || r.step == RewriteStep::Sync;
            if (r.rc != NO_ERROR) {
                outcome.reportedFailure = true;
                outcome.detail += std::string(" ") + stage.base + ": " + RewriteStepName(r.step) + " " +
                                  r.file + " rc " + std::to_string(r.rc) + ";";
            }
        } else {
            APIRET rc = stage.append();
            inPlace = rc == NO_ERROR;
            if (rc != NO_ERROR) {
                outcome.reportedFailure = true;
                outcome.detail += " append to " + stage.base + " rc " + std::to_string(rc) + ";";
            }
        }
        // Stopping at the first stage not in place means the count always stands for the leading
        // stages, which is what makes it usable as an index into States.
        if (!inPlace)
            break;
        ++outcome.stagesInPlace;
    }
    return outcome;
}

std::string Appended(const File &file, const std::string &record)
{
    // With a 133-byte record, a 981-byte file has 50 bytes over, grows to 981 + 133 - 50 = 1064,
    // and is 1197 long after the append. The test for an empty record avoids a remainder by zero.
    std::string bytes = file.value_or("");
    // A partial last record is completed with zero bytes first.
    if (!record.empty() && bytes.size() % record.size() != 0)
        bytes.resize(bytes.size() + record.size() - bytes.size() % record.size(), '\0');
    return bytes + record;
}

std::vector<Snapshot> States(const Operation &op, const Snapshot &start)
{
    // Element k of the result is the files after k whole stages, so there is one more state than
    // stages and the first is the start itself.
    Snapshot s;
    for (const std::string &name : WatchedFiles()) {
        auto it = start.find(name);
        // Starting snapshots may leave names out; each gets an explicit missing entry here so that
        // it compares equal to what Take records.
        s[name] = it == start.end() ? std::nullopt : it->second;
    }
    s.erase(NEW_FILE);
    for (const char *base : {"GOLFER", "COURSE", "ROUNDS"})
        s.erase(std::string(base) + ".NBK");
    std::vector<Snapshot> states{s};
    for (const Stage &stage : op.stages) {
        const std::string dat = stage.base + ".DAT", bak = stage.base + ".BAK";
        if (stage.kind == Stage::Kind::Rewrite) {
            // A missing file reads as empty; an older backup then goes.
            File old = s[dat];
            s[dat] = Rewritten(stage, old.value_or(""));
            // The backup becomes the file as it was before this stage. When there was none, as
            // with the log on first use, the data file is expected empty and the backup missing.
            s[bak] = old;
        } else {
            s[dat] = Appended(s[dat], stage.record);
        }
        states.push_back(s);
    }
    return states;
}

std::vector<Operation> ProgramOperations()
{
    std::vector<Operation> ops;

    // The deletions as the dialogs run them: the register's file, then the
    // rounds; or the rounds of the selected line.
    ops.push_back(CascadeOperation("golfer deletion", GolferDeletion(GONE_GOLFER),
                                   [](const RoundRecord &r) { return RoundGolferIs(r, GONE_GOLFER); }));
    ops.push_back(CascadeOperation("course deletion", CourseDeletion(GONE_COURSE),
                                   [](const RoundRecord &r) { return RoundCourseIs(r, GONE_COURSE); }));
    RoundRecord deleted;
    std::memcpy(&deleted, DeletedRound().data(), sizeof deleted);
    // No run function is given, so Run rewrites the log through its general loop. The round is
    // chosen by its formatted line, which both copies share.
    ops.push_back({"round deletion", {StepStage(RoundDeletion(FormatRoundLine(deleted)))}, {}, {}});

    // These three are static because the append functions below use them without capturing them,
    // and are called after this function has returned.
    static const std::string golfer = GolferBytes("New Golfer");
    static const std::string course = CourseBytes("New Course", "71");
    static const std::string round = RoundBytes("95/07/01", "New Golfer", "New Course");
    ops.push_back({"golfer addition",
                   {AppendStage("GOLFER", golfer,
                                [] { return AppendRecord(GOLFER_FILE, golfer.data(), golfer.size()); })},
                   {},
                   {}});
    ops.push_back({"course addition",
                   {AppendStage("COURSE", course,
                                [] { return AppendRecord(COURSE_FILE, course.data(), course.size()); })},
                   {},
                   {}});
    ops.push_back({"round addition",
                   {AppendStage("ROUNDS", round,
                                [] {
                                    RoundRecord r;
                                    std::memcpy(&r, round.data(), sizeof r);
                                    return AppendRound(r);
                                })},
                   {},
                   {}});
    return ops;
}

std::vector<Start> Starts()
{
    Snapshot full;
    full["GOLFER.DAT"] = Golfers();
    full["GOLFER.BAK"] = GolferBytes("Ann Able");
    full["COURSE.DAT"] = Courses();
    full["COURSE.BAK"] = CourseBytes("Lakeside", "72");
    full["ROUNDS.DAT"] = Rounds();
    full["ROUNDS.BAK"] = RoundBytes("95/05/30", "Ann Able", "Lakeside");

    Snapshot stale = full;
    // The first 70 bytes of a round stand for a rewrite that was cut off while writing.
    stale[NEW_FILE] = RoundBytes("95/01/01", "Half Written", "Lakeside").substr(0, 70);

    Snapshot first;
    first["GOLFER.DAT"] = Golfers();
    first["COURSE.DAT"] = Courses();

    return {{"every file with a backup", full},
            {"a NEW.DAT left behind", stale},
            {"first use: no log, no backups", first}};
}

std::string FreshRound(int n)
{
    // The middle part runs from 10 to 99 so that it keeps two digits: 0 gives 96/10/01, 89 gives
    // 96/99/01, and 90 starts again at 96/10/01. Rounds are therefore distinct for 90 numbers in a
    // row.
    return RoundBytes("96/" + std::to_string(10 + n % 90) + "/01", "Fresh Golfer", "Lakeside");
}

} // namespace robustness
