// The program killed before each system call of each file operation in
// turn, on both kinds of file system. A child process runs the operation
// and dies at call i; the parent then checks what a user would find on the
// next start:
//   - every data file is whole: byte for byte its old or its new version;
//   - a cascade never changed the register before the rounds were in place,
//     so no round is left whose golfer or course is gone from its register
//     (no command could reach it), and choosing the name again and deleting
//     it finishes the job;
//   - each .BAK is a whole earlier version, and the previous version of
//     every data file is still there (as the file, its .BAK or X.NBK);
//   - files the operation does not touch are as they were;
// and the next run of the same operation, then an append, work with what is
// on disk: a leftover NEW.DAT or X.NBK is simply replaced.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "records/roundrecord.h"
#include "tests/robustness/walk.h"
#include "tests/support/faults.h"

namespace robustness
{
namespace
{

class CrashWalk : public Walk
{
};

bool IsWatchedNonData(const std::string &name)
{
    return name == "NEW.DAT" || name.ends_with(".NBK");
}

// The checks on the files a killed operation left behind.
void CheckAfterKill(const Operation &op, const Snapshot &start, const Snapshot &got, const std::string &where)
{
    const std::vector<Snapshot> states = States(op, start);
    std::vector<bool> done;
    for (std::size_t j = 0; j < op.stages.size(); ++j) {
        const std::string base = op.stages[j].base;
        const std::string dat = base + ".DAT", bak = base + ".BAK", nbk = base + ".NBK";
        const File before = states[j].at(dat), after = states[j + 1].at(dat);
        const File have = got.at(dat);
        // An append killed after creating the file leaves it empty, which
        // reads as the missing file it was (EmptyAsMissing).
        const bool emptyForMissing = !before && have == std::string();
        EXPECT_TRUE(have == before || have == after || emptyForMissing)
            << where << ": " << dat << " is neither its old nor its new version"
            << (have ? " (" + std::to_string(have->size()) + " bytes)" : std::string(" (missing)"));
        done.push_back(have == after && have != before);
        if (op.stages[j].kind == Stage::Kind::Rewrite) {
            const File bakNow = got.at(bak);
            EXPECT_TRUE(bakNow == states[j].at(bak) || bakNow == before)
                << where << ": " << bak << " is not a whole earlier version";
            if (before) {
                bool kept = have == before || bakNow == before || got.at(nbk) == before;
                EXPECT_TRUE(kept) << where << ": the previous " << dat << " is lost";
            }
        } else {
            EXPECT_EQ(got.at(bak), start.at(bak)) << where << ": an append touched " << bak;
        }
    }
    for (std::size_t j = 1; j < done.size(); ++j) {
        EXPECT_FALSE(done[j] && !done[j - 1])
            << where << ": " << op.stages[j].base << " changed before " << op.stages[j - 1].base;
    }
    if (op.unreachable) {
        EXPECT_EQ(op.unreachable(got), "") << where << ": rounds no command can reach";
    }
    for (const auto &[name, content] : got) {
        bool touched = false;
        for (const Stage &stage : op.stages)
            touched = touched || name.starts_with(stage.base + ".");
        if (!touched && !IsWatchedNonData(name)) {
            EXPECT_EQ(content, start.at(name)) << where << ": " << name << " changed";
        }
    }
}

TEST_F(CrashWalk, AKillAtAnyCallLosesNothingAndTheNextRunRecovers)
{
    unsigned long points = 0;
    int fresh = 0;
    for (const FileSystem &fs : FileSystems()) {
        Use(fs);
        for (const Operation &op : ProgramOperations()) {
            if (fs.install && !op.Rewrites())
                continue;
            for (const Start &start : Starts()) {
                Snapshot full = start.files;
                for (const std::string &name : WatchedFiles())
                    full.try_emplace(name, std::nullopt);
                const std::size_t calls = CallsOf(op, start.files).size();
                ASSERT_GT(calls, 0u) << op.label;
                for (std::size_t i = 1; i <= calls; ++i) {
                    ++points;
                    const std::string where = op.label + " from \"" + start.label + "\" on " + fs.label +
                                              ", killed at call " + std::to_string(i);
                    Lay(start.files);
                    std::fflush(nullptr);
                    pid_t child = fork();
                    ASSERT_GE(child, 0);
                    if (child == 0) {
                        testfaults::Arm(i, testfaults::KILL);
                        robustness::Run(op);
                        _exit(0);
                    }
                    int status = 0;
                    ASSERT_EQ(waitpid(child, &status, 0), child);
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                        << where << ": the child was not killed there (status " << status << ")";

                    const Snapshot left = Take();
                    CheckAfterKill(op, full, left, where);

                    // The same operation again, then an append: both go
                    // through, and nothing temporary is left.
                    Outcome again = robustness::Run(op);
                    EXPECT_FALSE(again.reportedFailure) << where << ", run again:" << again.detail;
                    const Snapshot expected = Expected(op, left, States(op, left).back());
                    const Snapshot recovered = Take();
                    EXPECT_EQ(recovered, expected)
                        << where << ", run again" << Differences(expected, recovered);

                    const std::string round = FreshRound(++fresh);
                    RoundRecord record;
                    std::memcpy(&record, round.data(), sizeof record);
                    EXPECT_EQ(AppendRound(record), NO_ERROR) << where << ", then a round added";
                    const File rounds = Take().at("ROUNDS.DAT");
                    EXPECT_EQ(rounds, recovered.at("ROUNDS.DAT").value_or("") + round)
                        << where << ", then a round added";
                }
            }
        }
    }
    std::printf("crash points walked: %lu\n", points);
}

} // namespace
} // namespace robustness
