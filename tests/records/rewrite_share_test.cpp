// RewriteWithBackup beside another copy of the program: an append made
// while a rewrite runs is not lost, and a rewrite never takes over or
// removes another copy's NEW.DAT.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

RoundRecord Numbered(const char *golfer, int n)
{
    return MakeRound(std::to_string(n), golfer, "Lakeside", "453445344543454345");
}

class RewriteShare : public testsupport::InTempDir
{
};

// The child appends rounds one at a time and tells the parent after each
// one; the parent answers every message with a rewrite, and says when it
// starts one, so the child's next append runs while that rewrite does. Every
// round the child appended must be in ROUNDS.DAT at the end, once and in
// order. An append that went into the file being copied, after its copy was
// read, would be lost with the old version.
TEST_F(RewriteShare, AnAppendDuringARewriteIsKept)
{
    constexpr int kAppends = 60;
    std::string seed;
    for (int i = 0; i < 6; ++i)
        seed += Bytes(Numbered(i % 2 ? "Gone" : "Stays", i));
    WriteFile("ROUNDS.DAT", seed);

    int progress[2], starting[2];
    ASSERT_EQ(pipe(progress), 0);
    ASSERT_EQ(pipe(starting), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(progress[0]);
        close(starting[1]);
        int failed = 0;
        for (int n = 0; n < kAppends; ++n) {
            APIRET rc = AppendRound(Numbered("Child", n));
            if (rc != NO_ERROR) {
                std::fprintf(stderr, "append %d: error %lu\n", n, static_cast<unsigned long>(rc));
                ++failed;
            }
            char byte = 'a';
            if (write(progress[1], &byte, 1) != 1 || read(starting[0], &byte, 1) != 1)
                ++failed;
        }
        _exit(failed == 0 ? 0 : 1);
    }
    close(progress[1]);
    close(starting[0]);
    // A child that died early must fail the test, not kill it with SIGPIPE.
    auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    int rewrites = 0;
    char byte;
    while (read(progress[0], &byte, 1) == 1) {
        // One rewrite at a time overlaps an append, as when two people at
        // two copies of the program work at once; a queue of rewrites back
        // to back could keep the append waiting past its bounded wait.
        if (write(starting[1], "s", 1) != 1)
            ADD_FAILURE() << "the child stopped listening";
        RewriteResult result = DeleteGolferRounds("Gone");
        EXPECT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step) << " " << result.file;
        ++rewrites;
    }
    close(progress[0]);
    close(starting[1]);
    std::signal(SIGPIPE, previousPipe);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append failed in the child";
    EXPECT_EQ(rewrites, kAppends);

    std::string expected;
    for (int i = 0; i < 6; i += 2)
        expected += Bytes(Numbered("Stays", i));
    std::string got = ReadFile("ROUNDS.DAT");
    ASSERT_EQ(got.size() % 133, 0u);
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(got.substr(0, expected.size()), expected);
    std::string childRounds = got.substr(expected.size());
    std::string wanted;
    for (int n = 0; n < kAppends; ++n)
        wanted += Bytes(Numbered("Child", n));
    EXPECT_EQ(childRounds.size() / 133, static_cast<std::size_t>(kAppends));
    EXPECT_EQ(childRounds, wanted);
}

// Another copy holds NEW.DAT for its own rewrite: this rewrite gives up
// after the bounded wait, says why, and leaves every file alone, the other
// copy's NEW.DAT included.
TEST_F(RewriteShare, ARewriteWaitsForAnotherCopysRewrite)
{
    const std::string rounds = Bytes(Numbered("Gone", 1)) + Bytes(Numbered("Stays", 2));
    WriteFile("ROUNDS.DAT", rounds);
    WriteFile("ROUNDS.BAK", "older");

    int held[2], done[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(held[0]);
        close(done[1]);
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        APIRET rc = DosOpen("NEW.DAT", &file, &action, 0, FILE_NORMAL,
                            OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                            OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
        ULONG written = 0;
        if (rc == NO_ERROR)
            rc = DosWrite(file, "theirs", 6, &written);
        char byte = rc == NO_ERROR ? 'y' : 'n';
        if (write(held[1], &byte, 1) != 1)
            _exit(1);
        (void)!read(done[0], &byte, 1); // hold NEW.DAT until the parent is through
        _exit(0);
    }
    close(held[1]);
    close(done[0]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y') << "the child could not open NEW.DAT";

    RewriteResult result = DeleteGolferRounds("Gone");
    EXPECT_EQ(result.rc, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(result.step, RewriteStep::Open);
    EXPECT_STREQ(result.file, "NEW.DAT");
    EXPECT_EQ(ReadFile("NEW.DAT"), "theirs");
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), rounds);
    EXPECT_EQ(ReadFile("ROUNDS.BAK"), "older");

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(held[0]);
    close(done[1]);

    // With the other copy gone the rewrite goes through.
    EXPECT_EQ(DeleteGolferRounds("Gone").rc, NO_ERROR);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), Bytes(Numbered("Stays", 2)));
    EXPECT_FALSE(FileExists("NEW.DAT"));
}

} // namespace
