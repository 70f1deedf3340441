// The program killed before each system call of each file operation in
// turn (under Wine, where a process start is slow, the calls CallsWalked
// picks), on both kinds of file system. A child process runs the operation
// and dies at call i (on Windows the test program started again, with
// --killed-at, ended by the fault table from inside); the parent then
// checks what a user would find on the next start (the program's own open
// of each data file first):
//   - every data file is whole: byte for byte its old or its new version;
//   - a cascade never changed the register before the rounds were in place,
//     so no round is left whose golfer or course is gone from its register
//     (no command could reach it), and choosing the name again and deleting
//     it finishes the job;
//   - each .BAK is a whole earlier version, and the previous version of
//     every data file is still there (as the file, its .BAK or X.NBK);
//   - files the operation does not touch are as they were;
// and the next run of the same operation, then an append, work with what is
// on disk: a leftover NEW.DAT or X.NBK is simply replaced, and no data file
// is left set aside under "X.DAT~".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <process.h>
#include <stdlib.h>
#endif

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

#ifndef _WIN32
// Runs operation op in a child process killed before its call i, on the
// files in the working directory; "" when it died there, else what
// happened.
std::string RunKilledAt(std::size_t op, std::size_t i)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        testfaults::Arm(i, testfaults::KILL);
        robustness::Run(ProgramOperations().at(op));
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return "the child cannot be waited for";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return "";
    return "the child was not killed there (status " + std::to_string(status) + ")";
}
#else
// The exit status of a process the fault table ends (TerminateProcess).
constexpr int KILLED_STATUS = 9;

std::string RunKilledAt(std::size_t op, std::size_t i)
{
    std::fflush(nullptr);
    const std::string opText = std::to_string(op), callText = std::to_string(i);
    // A child that could not be started ran nothing: it is started again
    // (Wine, busy, now and then fails a start).
    intptr_t status = -1;
    int error = 0;
    for (int tries = 0; tries < 3 && status == -1 && (tries == 0 || error != 0); ++tries) {
        errno = 0;
        status =
            _spawnl(_P_WAIT, __argv[0], __argv[0], "--killed-at", opText.c_str(), callText.c_str(), nullptr);
        error = status == -1 ? errno : 0;
    }
    if (status == KILLED_STATUS)
        return "";
    if (status == -1 && error != 0)
        return "the child could not be started (" + std::string(std::strerror(error)) + ")";
    return "the child was not killed there (status " + std::to_string(status) + ")";
}
#endif

// The calls the walk kills the program before. Where a process starts
// cheaply (fork) every one. Under Wine a start costs about a second, so
// there only the calls that follow one that may change the files (a kill
// before a call that only asks, reads or closes leaves the same files as a
// kill before the call ahead of it: the kill closes every handle); of
// those, every one of each rewrite's last steps, from its backup link to
// just past its last rename (where a kill leaves names the next run must
// clear or put back), and every kStride-th of the others (opening, copying,
// appending, which leave at most a NEW.DAT), a different one for each
// operation and start (`seed`). TALLIVAR_CRASH_WALK_ALL=1 walks every call
// there too.
std::vector<std::size_t> CallsWalked(const std::vector<std::string> &calls, std::size_t seed)
{
    std::vector<std::size_t> walked;
#ifdef _WIN32
    if (std::getenv("TALLIVAR_CRASH_WALK_ALL") == nullptr) {
        constexpr std::size_t kStride = 5;
        auto changes = [](const std::string &call) {
            return call == "open" || call == "unlink" || call == "link" || call == "rename" ||
                   call == "write" || call == "fchmod" || call == "ftruncate";
        };
        // last[i]: whether call i+1 is among a rewrite's last steps.
        std::vector<bool> last(calls.size(), false);
        for (std::size_t link = 0; link < calls.size(); ++link) {
            if (calls[link] != "link")
                continue;
            std::size_t end = link;
            for (std::size_t j = link + 1; j < calls.size() && calls[j] != "link" && calls[j] != "read"; ++j)
                if (calls[j] == "rename")
                    end = j;
            for (std::size_t j = link; j <= end + 1 && j < calls.size(); ++j)
                last[j] = true;
        }
        std::size_t others = seed;
        for (std::size_t i = 1; i <= calls.size(); ++i) {
            if (i > 1 && !changes(calls[i - 2]))
                continue;
            if (last[i - 1] || others++ % kStride == 0)
                walked.push_back(i);
        }
        return walked;
    }
#else
    (void)seed;
#endif
    for (std::size_t i = 1; i <= calls.size(); ++i)
        walked.push_back(i);
    return walked;
}

TEST_F(CrashWalk, AKillAtAnyCallLosesNothingAndTheNextRunRecovers)
{
    unsigned long points = 0, calls = 0;
    int fresh = 0;
    for (const FileSystem &fs : FileSystems()) {
        Use(fs);
        const std::vector<Operation> operations = ProgramOperations();
        for (std::size_t opIndex = 0; opIndex < operations.size(); ++opIndex) {
            const Operation &op = operations[opIndex];
            if (fs.install && !op.Rewrites())
                continue;
            const std::vector<Start> starts = Starts();
            for (std::size_t startIndex = 0; startIndex < starts.size(); ++startIndex) {
                const Start &start = starts[startIndex];
                Snapshot full = start.files;
                for (const std::string &name : WatchedFiles())
                    full.try_emplace(name, std::nullopt);
                const std::vector<std::string> names = CallsOf(op, start.files);
                ASSERT_FALSE(names.empty()) << op.label;
                calls += names.size();
                for (std::size_t i : CallsWalked(names, opIndex * starts.size() + startIndex)) {
                    ++points;
                    const std::string where = op.label + " from \"" + start.label + "\" on " + fs.label +
                                              ", killed at call " + std::to_string(i);
                    Lay(start.files);
                    const std::string died = RunKilledAt(opIndex, i);
                    EXPECT_EQ(died, "") << where;

                    OpenTheDataFiles(); // the program starting on what the kill left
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
                    for (const char *aside : {"GOLFER.DAT~", "COURSE.DAT~", "ROUNDS.DAT~"}) {
                        EXPECT_FALSE(testsupport::FileExists(aside))
                            << where << ", run again: " << aside << " left";
                    }

                    const std::string round = FreshRound(++fresh);
                    RoundRecord record;
                    std::memcpy(&record, round.data(), sizeof record);
                    EXPECT_EQ(AppendRound(record), NO_ERROR) << where << ", then a round added";
                    const File rounds = Take().at("ROUNDS.DAT");
                    EXPECT_EQ(rounds, Appended(recovered.at("ROUNDS.DAT"), round))
                        << where << ", then a round added";
                }
            }
        }
    }
    std::printf("crash points walked: %lu of %lu calls\n", points, calls);
}

} // namespace

#ifdef _WIN32
int RunKilledChild(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const std::size_t op = std::strtoul(argv[2], nullptr, 10), i = std::strtoul(argv[3], nullptr, 10);
    const std::vector<Operation> operations = ProgramOperations();
    if (op >= operations.size())
        return 2;
    testfaults::Arm(i, testfaults::KILL);
    robustness::Run(operations[op]);
    return 0;
}
#endif

} // namespace robustness
