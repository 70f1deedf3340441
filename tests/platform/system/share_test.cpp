// Share modes between handles and between processes: writers exclude each
// other with a bounded wait, readers deny nothing, a waiting append follows a
// file replaced under it, and a killed holder leaves no lock behind.
//
// The other process is a forked child; pipes tell the parent when the child
// holds its file. Where a child must hold a file while the parent waits, the
// child holds it for a while on purpose (the parent cannot signal while it
// waits inside DosOpen).
#include "platform/system/syscalls.h"
#include "tests/platform/system/dosfixture.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace dostest;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

class ShareModes : public testsupport::InTempDir
{
};

// A forked child running body; its exit status is 0 when body returns true.
// `ready` is written to by the child (Signal) and read by the parent (Await).
struct Child {
    pid_t pid = -1;
    int ready[2] = {-1, -1};
    int release[2] = {-1, -1};

    explicit Child(const std::function<bool(Child &)> &body)
    {
        if (pipe(ready) != 0 || pipe(release) != 0)
            throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(release[1]);
            _exit(body(*this) ? 0 : 1);
        }
        close(ready[1]);
        close(release[0]);
    }
    // In the child: tell the parent it may go on.
    void Signal() { (void)!write(ready[1], "r", 1); }
    // In the child: wait until the parent calls Release (or ends).
    void WaitForRelease()
    {
        char c;
        (void)!read(release[0], &c, 1);
    }
    // In the parent: wait for Signal; false if the child ended first.
    bool Await()
    {
        char c;
        return read(ready[0], &c, 1) == 1;
    }
    void Release()
    {
        if (release[1] >= 0)
            close(release[1]);
        release[1] = -1;
    }
    // In the parent: the child's wait status.
    int Wait()
    {
        Release();
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        return status;
    }
};

void Hold(std::chrono::milliseconds d)
{
    std::this_thread::sleep_for(d);
}

TEST_F(ShareModes, AWaitingAppendGetsInOnceTheHolderCloses)
{
    WriteFile("ROUNDS.DAT", "");
    Child child([](Child &self) {
        HFILE h = NULLHANDLE;
        if (Open("ROUNDS.DAT", kAppend, &h) != NO_ERROR || Append(h, "child;") != NO_ERROR)
            return false;
        self.Signal();
        Hold(std::chrono::milliseconds(300));
        return Append(h, "child-again;") == NO_ERROR && DosClose(h) == NO_ERROR;
    });
    ASSERT_TRUE(child.Await());
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("ROUNDS.DAT", kAppend, &h), NO_ERROR);
    ASSERT_EQ(Append(h, "parent;"), NO_ERROR);
    ASSERT_EQ(DosClose(h), NO_ERROR);
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Nothing interleaved: the parent wrote only after the child had closed.
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), "child;child-again;parent;");
}

TEST_F(ShareModes, AHolderThatNeverClosesMakesTheOpenFailAfterTheWait)
{
    WriteFile("ROUNDS.DAT", "held;");
    Child child([](Child &self) {
        HFILE h = NULLHANDLE;
        if (Open("ROUNDS.DAT", kAppend, &h) != NO_ERROR)
            return false;
        self.Signal();
        self.WaitForRelease();
        return DosClose(h) == NO_ERROR;
    });
    ASSERT_TRUE(child.Await());
    HFILE h = 1;
    EXPECT_EQ(Open("ROUNDS.DAT", kNewFile, &h), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(h, NULLHANDLE);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), "held;") << "the new-file form emptied a file someone else holds";
    // Readers deny nothing, so they still get in.
    ASSERT_EQ(Open("ROUNDS.DAT", kRead, &h), NO_ERROR);
    EXPECT_EQ(DosClose(h), NO_ERROR);
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Locks belong to the open file, so two handles of one process meet the same
// rules as two processes. (Writer against writer is the test above.)
TEST_F(ShareModes, WritersExcludeEachOtherAndGuardedReadersExcludeWriters)
{
    struct Case {
        OpenForm holder;
        OpenForm second;
        APIRET rc;
    } cases[] = {
        {kAppend, kRead, NO_ERROR},
        {kGuardedRead, kGuardedRead, NO_ERROR},
        {kGuardedRead, kNewFile, ERROR_SHARING_VIOLATION},
        {kRead, kAppend, NO_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.holder.name) + " then " + c.second.name);
        WriteFile("F.DAT", "content");
        HFILE first = NULLHANDLE, second = NULLHANDLE;
        ASSERT_EQ(Open("F.DAT", c.holder, &first), NO_ERROR);
        EXPECT_EQ(Open("F.DAT", c.second, &second), c.rc);
        EXPECT_EQ(second == NULLHANDLE, c.rc != NO_ERROR);
        EXPECT_EQ(DosClose(second), c.rc == NO_ERROR ? NO_ERROR : ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosClose(first), NO_ERROR);
        if (c.rc != NO_ERROR) { // free again once the holder is gone
            EXPECT_EQ(Open("F.DAT", c.second, &second), NO_ERROR);
            EXPECT_EQ(DosClose(second), NO_ERROR);
        }
    }
}

TEST_F(ShareModes, AWaitingAppendFollowsAFileRenamedOverTheName)
{
    WriteFile("X.DAT", "old;");
    Child child([](Child &self) {
        HFILE h = NULLHANDLE, fresh = NULLHANDLE;
        if (Open("X.DAT", kAppend, &h) != NO_ERROR)
            return false;
        self.Signal();
        Hold(std::chrono::milliseconds(300));
        // A rewrite: keep the old file under a second name, put a new file
        // in its place, and only then let go of the old one.
        return DosLinkOrCopy("X.DAT", "X.BAK") == NO_ERROR && Open("NEW.DAT", kNewFile, &fresh) == NO_ERROR &&
               Append(fresh, "new;") == NO_ERROR && DosClose(fresh) == NO_ERROR &&
               DosReplace("NEW.DAT", "X.DAT") == NO_ERROR && DosClose(h) == NO_ERROR;
    });
    ASSERT_TRUE(child.Await());
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("X.DAT", kAppend, &h), NO_ERROR);
    ASSERT_EQ(Append(h, "appended;"), NO_ERROR);
    ASSERT_EQ(DosClose(h), NO_ERROR);
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile("X.DAT"), "new;appended;");
    EXPECT_EQ(ReadFile("X.BAK"), "old;") << "the append went into the replaced file";
}

TEST_F(ShareModes, AProcessKilledWhileWritingLeavesNoLockBehind)
{
    WriteFile("X.DAT", "before;");
    Child child([](Child &) {
        HFILE h = NULLHANDLE;
        if (Open("X.DAT", kAppend, &h) != NO_ERROR)
            return false;
        syscall_faults::FailAt(1, 0, syscall_faults::Fault::Kill);
        ULONG n = 0;
        DosWrite(h, "lost;", 5, &n); // dies here
        return false;
    });
    int status = child.Wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(ReadFile("X.DAT"), "before;");
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("X.DAT", kAppend, &h), NO_ERROR);
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

} // namespace
