// Every state a power cut may leave while a file operation runs, on ext4
// (data=ordered) and on a disk that keeps only what POSIX promises (see
// crashstates.h), for the golfer and course deletion cascades, the round
// deletion and the three appends, from several starting folders (every file
// with a backup, a NEW.DAT and X.NBK left by an interrupted rewrite, first
// use, an empty folder, files whose next record crosses a 4096-byte page),
// on both kinds of file system. On each state the program's own code runs
// as the user would next run it, and:
//   - every record there before the operation and not its target is there
//     exactly once: a rewritten file is its old or its new version, a
//     cascade leaves no round whose name is gone from its register, an
//     appended-to file holds its old records and at most the new one (a
//     part of it shows zero-filled, as the readers show a partial record);
//   - an operation that had reported success is done;
//   - the same deletion run again finishes the job;
//   - the next append works and the file holds whole records after it.
// A second test takes out a flush (NEW.DAT's, or the folder's between the
// two rewrites of a cascade) and requires the explorer to find the fault.
// The same test runs on the trace of the POSIX backend and, under Wine, of
// the Win32 backend (crashstates.h says how its calls are recorded).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/robustness/crashstates.h"
#include "tests/robustness/walk.h"
#include "tests/support/recordbytes.h"

namespace robustness
{
namespace
{

using crashstates::CrashState;
using crashstates::Model;
using crashstates::Step;

// Crash states checked per operation, start, model and file system at
// most: the states after the end (the operation had reported its result)
// all, and of the others a sample drawn with a fixed seed. Only the weak
// model's states of a rewrite from a start with leftovers, or on a file
// system without links, are that many (up to about 75); each check runs
// the operation again, which costs a few milliseconds.
constexpr std::size_t kStateLimit = 40;

// What the checks found of each state already checked (the two models
// share most states): the faults and whether the previous version was lost.
using Checked = std::map<std::pair<Snapshot, bool>, std::pair<std::string, bool>>;

class CrashStates : public Walk
{
};

// The starts of the other walks, and three more: stale X.NBK names beside a
// stale NEW.DAT, an empty folder, and files whose next record crosses a
// page boundary (4096 bytes).
std::vector<Start> ExplorerStarts()
{
    std::vector<Start> starts = Starts();
    Snapshot stale = starts.front().files;
    stale["NEW.DAT"] = starts[1].files.at("NEW.DAT");
    stale["GOLFER.NBK"] = stale["GOLFER.BAK"];
    stale["ROUNDS.NBK"] = stale["ROUNDS.BAK"];
    stale["COURSE.NBK"] = stale["COURSE.DAT"];
    starts.push_back({"a NEW.DAT and X.NBK left behind", stale});
    starts.push_back({"an empty folder", {}});

    Snapshot page = starts.front().files;
    std::string golfers, courses, rounds;
    for (int i = 0; golfers.size() + recordbytes::GOLFER_SIZE <= 4095; ++i)
        golfers += recordbytes::GolferBytes("Golfer " + std::to_string(i));
    for (int i = 0; courses.size() + recordbytes::COURSE_SIZE <= 4095; ++i)
        courses += recordbytes::CourseBytes(
            {"Course " + std::to_string(i), "70", "120", "6500", "444444444444444444", {}, '\0'});
    for (int i = 0; rounds.size() + recordbytes::ROUND_SIZE <= 4095; ++i)
        rounds += FreshRound(i);
    page["GOLFER.DAT"] = page["GOLFER.DAT"].value() + golfers.substr(page["GOLFER.DAT"]->size());
    page["COURSE.DAT"] = courses;
    page["ROUNDS.DAT"] = rounds;
    starts.push_back({"the next record crosses a page", page});
    return starts;
}

std::string FreshRecord(const std::string &base, int n)
{
    if (base == "GOLFER")
        return recordbytes::GolferBytes("Fresh Golfer " + std::to_string(n));
    if (base == "COURSE")
        return recordbytes::CourseBytes(
            {"Fresh Course " + std::to_string(n), "71", "125", "6600", "555555555555555555", {}, '\0'});
    return FreshRound(n);
}

struct Tally {
    std::size_t all = 0;         // distinct states
    std::size_t checked = 0;     // states checked (all, or a sample)
    std::size_t faults = 0;      // states with something wrong
    std::size_t backupsLost = 0; // states where the previous version is nowhere (not a fault of the data)
    std::vector<std::string> messages;
};

// Lays the files of a crash state and opens each data file, as the program
// does when it next starts (which puts back a data file that a replace on
// Windows had moved aside to "X.DAT~" and not yet replaced); the watched
// files then.
Snapshot AsTheProgramFindsIt(const Snapshot &files)
{
    Lay(files);
    OpenTheDataFiles();
    return Take();
}

// What is wrong with one crash state of op from start (with states the
// stages' states from start); "" when nothing is.
std::string CheckState(const Operation &op, const Snapshot &start, const std::vector<Snapshot> &states,
                       const CrashState &crash, bool acknowledged, int &fresh, bool &backupLost)
{
    std::string wrong;
    const Snapshot got = AsTheProgramFindsIt(crash.files);
    auto at = [](const Snapshot &s, const std::string &name) {
        auto it = s.find(name);
        return it == s.end() ? File() : it->second;
    };
    for (std::size_t j = 0; j < op.stages.size(); ++j) {
        const Stage &stage = op.stages[j];
        const std::string dat = stage.base + ".DAT", bak = stage.base + ".BAK", nbk = stage.base + ".NBK";
        const File before = at(states[j], dat), after = at(states[j + 1], dat), have = at(got, dat);
        if (stage.kind == Stage::Kind::Rewrite) {
            if (have != before && have != after && !(have == std::string() && !before))
                wrong += " " + dat + " is neither its old nor its new version;";
            const File bakNow = at(got, bak);
            if (bakNow != at(states[j], bak) && bakNow != before)
                wrong += " " + bak + " is not a whole earlier version;";
            if (before && have != before && bakNow != before && at(got, nbk) != before)
                backupLost = true;
        } else {
            // Old records exactly, then nothing, the new record, or (before
            // success was reported) a part of it, zero-filled.
            const std::vector<std::string> old = RecordsOf(before, stage.recordSize);
            std::vector<std::string> records = RecordsOf(have, stage.recordSize);
            bool fine = records.size() >= old.size() && records.size() <= old.size() + 1 &&
                        std::equal(old.begin(), old.end(), records.begin());
            if (fine && records.size() == old.size() + 1) {
                const std::string &last = records.back();
                std::size_t n = 0;
                while (n < last.size() && last[n] == stage.record[n])
                    ++n;
                const bool whole = n == last.size();
                const bool part = last.find_first_not_of('\0', n) == std::string::npos;
                fine = whole || (part && !acknowledged);
            }
            if (acknowledged && records.size() != old.size() + 1)
                fine = false;
            if (!fine)
                wrong += " " + dat + ": " + std::to_string(records.size()) + " records (" +
                         std::to_string(have ? have->size() : 0) + " bytes) where " +
                         std::to_string(old.size()) +
                         (acknowledged ? " and the added one" : " and at most the added one") + " belong;";
        }
        if (acknowledged && stage.kind == Stage::Kind::Rewrite && have != at(states.back(), dat))
            wrong += " " + dat + ": the deletion was reported done and is not;";
    }
    if (op.unreachable) {
        const std::string lost = op.unreachable(got);
        if (!lost.empty())
            wrong += " " + lost + ";";
    }
    for (const auto &[name, content] : start) {
        bool touched = name == "NEW.DAT" || name.ends_with(".NBK");
        for (const Stage &stage : op.stages)
            touched = touched || name.starts_with(stage.base + ".");
        if (!touched && at(got, name) != content)
            wrong += " " + name + " changed;";
    }

    // What the user does next: the same deletion again, which must finish
    // the job; then an append to each file the operation touched.
    Snapshot now = got;
    if (op.Rewrites()) {
        const Outcome again = Run(op);
        now = Take();
        if (again.reportedFailure)
            wrong += " the deletion run again failed:" + again.detail;
        for (const Stage &stage : op.stages) {
            const std::string dat = stage.base + ".DAT";
            if (at(now, dat) != at(states.back(), dat) &&
                !(at(now, dat) == std::string() && !at(states.back(), dat)))
                wrong += " run again, " + dat + " is not the finished deletion;";
        }
    }
    for (const Stage &stage : op.stages) {
        const std::string dat = stage.base + ".DAT";
        const std::string record = FreshRecord(stage.base, ++fresh);
        const APIRET rc = AppendRecord(dat.c_str(), record.data(), static_cast<ULONG>(record.size()));
        if (rc != NO_ERROR) {
            wrong += " the next append to " + dat + " failed (rc " + std::to_string(rc) + ");";
            continue;
        }
        std::vector<std::string> expected = RecordsOf(at(now, dat), stage.recordSize);
        expected.push_back(record);
        std::vector<std::string> read;
        ReadRecords(dat.c_str(), stage.recordSize, [&](const void *r) {
            read.emplace_back(static_cast<const char *>(r), stage.recordSize);
        });
        const std::size_t size = testsupport::ReadFile(dat).size();
        if (size % stage.recordSize != 0 || read != expected)
            wrong += " after the next append " + dat + " holds " + std::to_string(size) + " bytes, " +
                     (read == expected ? "not whole records;" : "not its records and the new one;");
    }
    return wrong;
}

// Traces op from start (dropping the steps `drop` picks) and checks every
// crash state of the trace under model.
Tally Explore(const Operation &op, const Start &start, Model model, Checked &checked,
              std::function<bool(const Step &, const std::string &)> drop = {})
{
    Snapshot full = start.files;
    for (const std::string &name : WatchedFiles())
        full.try_emplace(name, std::nullopt);
    Lay(full);
    // The flushes reach the recorder, which only notes them; the checks
    // then run with flushes that return at once, as the other walks do.
    syscall_faults::SkipFlushes(false);
    crashstates::Start(full, drop);
    const Outcome outcome = Run(op);
    const std::vector<Step> steps = crashstates::Stop();
    syscall_faults::SkipFlushes(true);
    if (std::getenv("TALLIVAR_CRASH_STATES_TRACE"))
        for (const Step &step : steps)
            std::printf("  %s\n", step.Describe().c_str());
    Tally tally;
    EXPECT_FALSE(outcome.reportedFailure) << op.label << ": the traced run failed:" << outcome.detail;
    const std::vector<Snapshot> states = States(op, full);
    int fresh = 0;
    for (const CrashState &crash : crashstates::States(full, steps, model, kStateLimit, &tally.all)) {
        ++tally.checked;
        const bool acknowledged = crash.afterEnd && !outcome.reportedFailure;
        auto known = checked.find({crash.files, acknowledged});
        if (known == checked.end()) {
            bool backupLost = false;
            const std::string wrong = CheckState(op, full, states, crash, acknowledged, fresh, backupLost);
            known =
                checked.emplace(std::make_pair(crash.files, acknowledged), std::make_pair(wrong, backupLost))
                    .first;
        }
        const std::string &wrong = known->second.first;
        tally.backupsLost += known->second.second;
        if (!wrong.empty()) {
            ++tally.faults;
            if (tally.messages.size() < 50) {
                std::string files;
                for (const auto &[name, content] : crash.files)
                    if (content)
                        files += " " + name + " (" + std::to_string(content->size()) + ")";
                tally.messages.push_back((crash.afterEnd ? "after the end, " : "") + std::string("files") +
                                         files + ":" + wrong);
            }
        }
    }
    return tally;
}

TEST_F(CrashStates, NoPowerCutLosesARecordOrBreaksTheNextStep)
{
    std::size_t checked = 0, all = 0, distinct = 0;
    for (const FileSystem &fs : FileSystems()) {
        Use(fs);
        for (const Operation &op : ProgramOperations()) {
            if (fs.install && !op.Rewrites())
                continue; // an append neither links nor renames
            for (const Start &start : ExplorerStarts()) {
                Checked known;
                for (Model model : {Model::Weak, Model::Ext4Ordered}) {
                    const Tally tally = Explore(op, start, model, known);
                    checked += tally.checked;
                    all += tally.all;
                    std::printf("%-16s %-34s %-18s %-4s %5zu states (of %zu), %zu faults, %zu without the "
                                "previous version\n",
                                op.label.c_str(), start.label.c_str(), crashstates::ModelName(model),
                                fs.install ? "nolk" : "own", tally.checked, tally.all, tally.faults,
                                tally.backupsLost);
                    EXPECT_EQ(tally.faults, 0u) << op.label << " from \"" << start.label << "\" on "
                                                << fs.label << ", " << crashstates::ModelName(model) << ":\n"
                                                << (tally.messages.empty() ? "" : tally.messages[0]);
                }
                distinct += known.size();
            }
        }
    }
    std::printf("crash states checked: %zu of %zu (each distinct state once per start: %zu)\n", checked, all,
                distinct);
}

// The explorer finds a missing flush: NEW.DAT renamed into place unflushed
// may come back empty or in part, and without the folder's flush between a
// cascade's two rewrites the register's rename may reach the disk while the
// rounds' does not, leaving rounds of a name no longer in its register.
TEST_F(CrashStates, AMissingFlushIsFound)
{
    const std::vector<Operation> ops = ProgramOperations();
    const Operation &golferDeletion = ops.at(0);
    ASSERT_EQ(golferDeletion.label, "golfer deletion");
    const Start start = ExplorerStarts().front();

    auto newDatFlush = [](const Step &step, const std::string &name) {
        return step.kind == Step::Kind::FileSync && name == "NEW.DAT";
    };
    for (Model model : {Model::Ext4Ordered, Model::Weak}) {
        Checked known;
        const Tally tally = Explore(golferDeletion, start, model, known, newDatFlush);
        ASSERT_GT(tally.faults, 0u) << crashstates::ModelName(model)
                                    << ": no flush of NEW.DAT went unnoticed";
        std::printf("no flush of NEW.DAT, %s: %zu of %zu states wrong, e.g. %s\n",
                    crashstates::ModelName(model), tally.faults, tally.checked, tally.messages[0].c_str());
    }

    // Every folder flush before the register's new version is moved into
    // place: on POSIX the one between the rewrites; on Windows also what
    // makes the rounds' write-through moves durable when they return.
    bool registerMoved = false;
    auto folderFlushesBetween = [&registerMoved](const Step &step, const std::string &) {
        registerMoved = registerMoved || (step.kind == Step::Kind::Rename && step.to == "GOLFER.DAT");
        return step.kind == Step::Kind::DirSync && !registerMoved;
    };
    Checked known;
    const Tally tally = Explore(golferDeletion, start, Model::Weak, known, folderFlushesBetween);
    ASSERT_GT(tally.faults, 0u) << "no folder flush between the rewrites went unnoticed";
    bool unreachable = false;
    for (const std::string &message : tally.messages)
        unreachable = unreachable || message.find("no longer in GOLFER.DAT") != std::string::npos;
    EXPECT_TRUE(unreachable) << tally.messages[0];
    std::printf("no folder flush between the rewrites, %s: %zu of %zu states wrong, e.g. %s\n",
                crashstates::ModelName(Model::Weak), tally.faults, tally.checked, tally.messages[0].c_str());
}

} // namespace
} // namespace robustness
