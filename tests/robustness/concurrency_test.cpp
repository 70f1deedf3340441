// Copies of the program at work in one directory at once: two append
// rounds to ROUNDS.DAT while a third deletes a golfer from it over and over
// through the rewrite with backup. No round may be lost, doubled or torn.
// And a copy that dies holding a file gives the file up at once.
//
// Every append and every rewrite flushes its file to the disk. Twenty
// thousand real flushes take a minute or more on an ordinary disk, and what
// is checked here (the share locks between processes) does not depend on
// them, so the flush returns at once unless TALLIVAR_REAL_FSYNC=1 is set.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

constexpr int kAppends = 10000; // rounds each appender adds
constexpr int kGoneEvery = 100; // every 100th appended round is the deleted golfer's
constexpr char GONE[] = "Gone Golfer";

// Appended round n of appender `who` ('A' or 'B'): the golfer and date
// fields carry both, so every round is distinct and can be told apart. The
// deleted golfer's rounds carry them in the course field.
RoundRecord Appended(char who, int n)
{
    char tag[32];
    std::snprintf(tag, sizeof tag, "Appender %c %05d", who, n);
    char date[16]; // 8 characters: the appender and 7 digits of n
    std::snprintf(date, sizeof date, "%c%07d", who, n % 10000000);
    if (n % kGoneEvery == 0)
        return MakeRound(date, GONE, tag, "453445344543454345");
    return MakeRound(date, tag, "Lakeside", "453445344543454345");
}

RewriteResult DeleteGone()
{
    return RewriteWithBackup(
        "ROUNDS", sizeof(RoundRecord),
        [](const void *record) {
            const auto &round = *static_cast<const RoundRecord *>(record);
            return round.golfer[0] != '\0' && !RoundGolferIs(round, GONE);
        },
        [](const void *in, void *out) { CopyWhole(in, out, sizeof(RoundRecord)); });
}

// Appends all rounds of one appender; an append that gave up with a sharing
// violation (the file held past the bounded wait, or replaced by a rewrite
// each time the append followed its name) is tried again and counted.
// Writes the count of such retries to `report` and ends the process: 0
// when every round went in.
[[noreturn]] void RunAppender(char who, int report)
{
    int retries = 0, failures = 0;
    for (int n = 1; n <= kAppends; ++n) {
        APIRET rc;
        while ((rc = AppendRound(Appended(who, n))) == ERROR_SHARING_VIOLATION)
            ++retries;
        if (rc != NO_ERROR)
            ++failures;
    }
    bool told = write(report, &retries, sizeof retries) == static_cast<ssize_t>(sizeof retries);
    _exit(failures == 0 && told ? 0 : 1);
}

class TwoCopies : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        const char *real = std::getenv("TALLIVAR_REAL_FSYNC");
        if (!real || std::strcmp(real, "1") != 0)
            sys::table.fsync = [](int) { return 0; };
    }
    void TearDown() override
    {
        syscall_faults::Clear();
        sys::table = saved;
    }
    const sys::Table saved = sys::table;
};

TEST_F(TwoCopies, TwoAppendersAndADeleterLoseNothing)
{
    const std::string first = Bytes(MakeRound("95/06/01", "Ann Able", "Lakeside", "453445344543454345"));
    const std::string second = Bytes(MakeRound("95/06/03", "Cy Coe", "Hilltop", "444444444444444444"));
    WriteFile(ROUNDS_FILE,
              first + Bytes(MakeRound("95/06/02", GONE, "Lakeside", "453445344543454345")) + second);

    int pipes[2][2];
    pid_t appenders[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pipe(pipes[i]), 0);
        std::fflush(nullptr);
        appenders[i] = fork();
        ASSERT_GE(appenders[i], 0);
        if (appenders[i] == 0) {
            close(pipes[i][0]);
            RunAppender(i == 0 ? 'A' : 'B', pipes[i][1]);
        }
        close(pipes[i][1]);
    }

    // This process is the third copy: it deletes the golfer again and again
    // until both appenders are through, then once more. While two copies
    // append back to back, a rewrite may find ROUNDS.DAT held for the whole
    // bounded wait; it then gives up, changing nothing, and is counted.
    int rewrites = 0, rewritesGivenUp = 0, running = 2;
    int status[2] = {0, 0};
    bool done[2] = {false, false};
    while (running > 0) {
        RewriteResult result = DeleteGone();
        ++rewrites;
        if (result.rc == ERROR_SHARING_VIOLATION)
            ++rewritesGivenUp;
        else
            EXPECT_EQ(result.rc, NO_ERROR)
                << "rewrite " << rewrites << ": " << RewriteStepName(result.step) << " " << result.file;
        for (int i = 0; i < 2; ++i) {
            if (!done[i] && waitpid(appenders[i], &status[i], WNOHANG) == appenders[i]) {
                done[i] = true;
                --running;
            }
        }
        if (HasFailure())
            break;
    }
    for (int i = 0; i < 2; ++i)
        if (!done[i])
            waitpid(appenders[i], &status[i], 0);
    ASSERT_EQ(DeleteGone().rc, NO_ERROR);

    int retries[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0) << "appender " << i << " failed";
        EXPECT_EQ(read(pipes[i][0], &retries[i], sizeof retries[i]), static_cast<ssize_t>(sizeof retries[i]));
        close(pipes[i][0]);
    }

    const std::string file = ReadFile(ROUNDS_FILE);
    ASSERT_EQ(file.size() % sizeof(RoundRecord), 0u) << "ROUNDS.DAT is not a whole number of records";
    std::vector<std::string> records;
    for (std::size_t at = 0; at < file.size(); at += sizeof(RoundRecord))
        records.push_back(file.substr(at, sizeof(RoundRecord)));
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0], first);
    EXPECT_EQ(records[1], second);

    // Each appender's rounds, less the deleted golfer's, once each, whole,
    // and in the order they were appended.
    int found = 0;
    for (char who : {'A', 'B'}) {
        std::vector<std::string> wanted, got;
        for (int n = 1; n <= kAppends; ++n)
            if (n % kGoneEvery != 0)
                wanted.push_back(Bytes(Appended(who, n)));
        for (std::size_t r = 2; r < records.size(); ++r)
            if (records[r][65] == who)
                got.push_back(records[r]);
        EXPECT_EQ(got.size(), wanted.size()) << "appender " << who;
        EXPECT_TRUE(got == wanted) << "appender " << who << ": rounds missing, doubled, torn or out of order";
        found += static_cast<int>(got.size());
    }
    EXPECT_EQ(records.size(), static_cast<std::size_t>(2 + found))
        << "ROUNDS.DAT holds rounds of no appender";
    std::printf("rounds appended: %d, found after the deletions: %d (of %d kept); rewrites: %d, of which "
                "gave up on the lock: %d; appends retried after a sharing violation: %d\n",
                2 * kAppends, found, 2 * (kAppends - kAppends / kGoneEvery), rewrites, rewritesGivenUp,
                retries[0] + retries[1]);
}

// A copy killed while it holds ROUNDS.DAT for an append: the lock goes with
// it, and the next append takes the file at its first try, without waiting.
TEST_F(TwoCopies, AKilledHolderReleasesTheFileAtOnce)
{
    WriteFile(ROUNDS_FILE, Bytes(MakeRound("95/06/01", "Ann Able", "Lakeside", "453445344543454345")));
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(held[0]);
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        APIRET rc = DosOpen(ROUNDS_FILE, &file, &action, 0, FILE_NORMAL,
                            OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                            OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
        char byte = rc == NO_ERROR ? 'y' : 'n';
        (void)!write(held[1], &byte, 1);
        pause(); // holds the file until killed
        _exit(0);
    }
    close(held[1]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    close(held[0]);
    ASSERT_EQ(byte, 'y');

    // The child's lock stands: a probe for a write lock finds it.
    auto lockHolder = [] {
        int fd = open(ROUNDS_FILE, O_RDWR | O_CLOEXEC);
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        int result = fd >= 0 ? fcntl(fd, F_OFD_GETLK, &probe) : -1;
        if (fd >= 0)
            close(fd);
        return result == 0 ? probe.l_type : -1;
    };
    ASSERT_EQ(lockHolder(), F_WRLCK) << "the child does not hold ROUNDS.DAT";

    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(lockHolder(), F_UNLCK);

    // One attempt at the lock, and it is ours: no polling, no wait.
    syscall_faults::StartCounting();
    RoundRecord added = MakeRound("95/06/02", "Cy Coe", "Hilltop", "444444444444444444");
    APIRET rc = AppendRound(added);
    int lockAttempts = 0;
    for (unsigned long i = 1; i <= syscall_faults::Calls(); ++i)
        lockAttempts += std::string(syscall_faults::NameOfCall(i)) == "fcntl";
    syscall_faults::Clear();
    EXPECT_EQ(rc, NO_ERROR);
    EXPECT_EQ(lockAttempts, 1);
    EXPECT_EQ(ReadFile(ROUNDS_FILE).size(), 2 * sizeof(RoundRecord));
}

} // namespace
