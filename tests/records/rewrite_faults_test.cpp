// RewriteWithBackup under failures: every system call of a rewrite is made
// to fail in turn with each fault it can meet (an I/O error, a full disk, a
// short write, a refused link ...), and the process is killed at every call
// in turn. Whatever happens, ROUNDS.DAT is whole and nothing is lost.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/faults.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testfaults::FaultCase;
using testfaults::FaultsAt;
using testfaults::MustBeReported;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

using File = std::optional<std::string>; // nullopt: no such file

// ROUNDS.DAT and ROUNDS.BAK at one moment.
struct Files {
    File dat, bak;
};

File Get(const char *name)
{
    return FileExists(name) ? File(ReadFile(name)) : std::nullopt;
}

class RewriteFaults : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            std::string round = Bytes(MakeRound("95/06/1" + std::to_string(i), i % 3 ? "A Golfer" : "Gone",
                                                "Lakeside", "453445344543454345"));
            before += round;
            if (i % 3)
                after += round;
        }
        // A partial record at the end shows that a failed rewrite does not
        // even make it whole.
        std::string tail = Bytes(MakeRound("95/07/01", "B Golfer", "Hilltop", "4")).substr(0, 50);
        before += tail;
        after += recordbytes::Whole(tail, recordbytes::ROUND_SIZE);
    }
    void TearDown() override { syscall_faults::Clear(); }

    static void Reset(const Files &start)
    {
        for (const char *name : {"ROUNDS.DAT", "ROUNDS.BAK", "ROUNDS.NBK", "NEW.DAT"})
            std::remove(name);
        if (start.dat)
            WriteFile("ROUNDS.DAT", *start.dat);
        if (start.bak)
            WriteFile("ROUNDS.BAK", *start.bak);
    }

    // The system calls of an undisturbed rewrite, by name.
    static std::vector<std::string> CallsOf(const Files &start, const Files &end)
    {
        Reset(start);
        syscall_faults::StartCounting();
        RewriteResult result = DeleteGolferRounds("Gone");
        std::vector<std::string> calls;
        for (unsigned long i = 1; i <= syscall_faults::Calls(); ++i)
            calls.push_back(syscall_faults::NameOfCall(i));
        syscall_faults::Clear();
        EXPECT_EQ(result.rc, NO_ERROR);
        EXPECT_EQ(Get("ROUNDS.DAT"), end.dat);
        return calls;
    }

    std::string before, after;
    const std::string oldBackup = "the backup of an earlier rewrite";
};

TEST_F(RewriteFaults, EveryFailedCallLeavesTheOldStateOrTheNew)
{
    struct Start {
        const char *label;
        Files before, after;
    } starts[] = {
        {"ROUNDS.DAT", {before, oldBackup}, {after, before}},
        // No log yet: the rewrite makes an empty one and an old backup goes.
        {"no ROUNDS.DAT", {std::nullopt, oldBackup}, {std::string(), std::nullopt}},
    };
    for (const Start &start : starts) {
        const std::vector<std::string> calls = CallsOf(start.before, start.after);
        ASSERT_FALSE(calls.empty()) << start.label;
        int failures = 0;
        for (std::size_t i = 1; i <= calls.size(); ++i) {
            const std::string &call = calls[i - 1];
            for (const FaultCase &f : FaultsAt(call)) {
                Reset(start.before);
                testfaults::Arm(i, f);
                RewriteResult result = DeleteGolferRounds("Gone");
                syscall_faults::Clear();
                std::string where = std::string(start.label) + ", " + f.label + " at call " +
                                    std::to_string(i) + " (" + call + "), step " +
                                    RewriteStepName(result.step);

                bool newState = result.rc == NO_ERROR || result.step == RewriteStep::Sync;
                const Files &expected = newState ? start.after : start.before;
                EXPECT_EQ(Get("ROUNDS.DAT"), expected.dat) << where;
                EXPECT_EQ(Get("ROUNDS.BAK"), expected.bak) << where;
                if (result.rc != NO_ERROR) {
                    ++failures;
                    EXPECT_NE(result.step, RewriteStep::None) << where;
                    EXPECT_STRNE(result.file, "") << where;
                }
                EXPECT_FALSE(FileExists("NEW.DAT")) << where;
                EXPECT_FALSE(FileExists("ROUNDS.NBK")) << where;
                // A failed read, write, flush, rename or link is never taken for success.
                if (MustBeReported(call, f)) {
                    EXPECT_NE(result.rc, NO_ERROR) << where;
                }
            }
        }
        EXPECT_GT(failures, 0) << start.label;
    }
}

#ifndef _WIN32 // the crash runs in a forked child
// The process is killed before each system call in turn. Afterwards
// ROUNDS.DAT is the old or the new version, whole; the old version is still
// there (as the data file or a backup); and the next rewrite finishes the job.
TEST_F(RewriteFaults, AKillAtAnyCallLeavesAWholeFileAndLosesNothing)
{
    const Files start{before, oldBackup};
    const unsigned long calls = CallsOf(start, {after, before}).size();
    ASSERT_GT(calls, 0u);
    int killed = 0;
    for (unsigned long i = 1; i <= calls; ++i) {
        Reset(start);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testfaults::Arm(i, testfaults::KILL);
            RewriteResult result = DeleteGolferRounds("Gone");
            _exit(result.rc == NO_ERROR ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string where = "killed at call " + std::to_string(i);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++killed;
        else
            ADD_FAILURE() << where << ": the child was not killed (status " << status << ")";

        std::string dat = ReadFile("ROUNDS.DAT");
        ASSERT_TRUE(FileExists("ROUNDS.DAT")) << where;
        EXPECT_TRUE(dat == before || dat == after) << where << ": ROUNDS.DAT has " << dat.size() << " bytes";
        bool oldKept = dat == before || ReadFile("ROUNDS.BAK") == before || ReadFile("ROUNDS.NBK") == before;
        EXPECT_TRUE(oldKept) << where << ": the previous version is lost";

        // The next rewrite (deleting nobody) brings everything to the new state.
        RewriteResult again = DeleteGolferRounds("Gone");
        EXPECT_EQ(again.rc, NO_ERROR) << where << ": " << RewriteStepName(again.step) << " " << again.file;
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), after) << where;
        EXPECT_FALSE(FileExists("NEW.DAT")) << where;
        EXPECT_FALSE(FileExists("ROUNDS.NBK")) << where;
    }
    EXPECT_EQ(killed, static_cast<int>(calls));
}

#endif // _WIN32

} // namespace
