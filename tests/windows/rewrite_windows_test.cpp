// The rewrite on Windows, where a file another program holds open cannot be
// replaced: a second copy of the program appending while this one rewrites,
// another program reading the data file meanwhile, what a rewrite ended part
// way leaves, a data folder deeper than MAX_PATH, and a read-only file.
// The other programs are small helpers beside this test (holder.cpp,
// appender.cpp), started with the C runtime's _spawnv.
#include <process.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace
{

// Starts a helper program from this test's folder; returns its process.
intptr_t Start(const char *helper, const std::vector<std::string> &args)
{
    const std::string program = (fs::path(_pgmptr).parent_path() / helper).string();
    std::vector<const char *> argv = {program.c_str()};
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return _spawnv(_P_NOWAIT, program.c_str(), argv.data());
}

int Wait(intptr_t process)
{
    int status = -1;
    _cwait(&status, process, _WAIT_CHILD);
    return status;
}

// Waits (at most 20 seconds) for a helper's marker file.
bool Appears(const char *marker)
{
    for (int i = 0; i < 2000 && !FileExists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileExists(marker);
}

std::string Rounds(const char *golfer, int n)
{
    std::string all;
    for (int i = 1; i <= n; ++i)
        all += Bytes(MakeRound("95/06/" + std::string(i < 10 ? "0" : "") + std::to_string(i), golfer,
                               "Lakeside", "453445344543454345"));
    return all;
}

// The date of the round that holds byte `at` of `rounds`.
std::string DateOf(const std::string &rounds, size_t at)
{
    const size_t start = at / sizeof(RoundRecord) * sizeof(RoundRecord);
    if (start >= rounds.size())
        return "(none)";
    const size_t date = rounds.find("/", start) - 2;
    return rounds.substr(date, 8);
}

using WindowsRewrite = testsupport::InTempDir;

// Another program reading ROUNDS.DAT (sharing writing, not deletion) keeps
// the new version out of its place: the rewrite waits for it a short while,
// and gives up with everything as it was when it does not let go.
TEST_F(WindowsRewrite, WaitsForAnotherProgramReadingTheFileOrLeavesItAsItWas)
{
    const std::string kept = Rounds("A Golfer", 3), before = kept + Rounds("Gone", 2);
    struct Case {
        const char *holdMs;
        bool done;
    } cases[] = {{"500", true}, {"5000", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("held for ") + c.holdMs + " ms");
        WriteFile("ROUNDS.DAT", before);
        WriteFile("ROUNDS.BAK", "older");
        std::remove("HELD");
        const intptr_t holder = Start("holder.exe", {"ROUNDS.DAT", c.holdMs});
        ASSERT_NE(holder, -1);
        ASSERT_TRUE(Appears("HELD"));
        const RewriteResult result = DeleteGolferRounds("Gone");
        if (c.done) {
            EXPECT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step);
            EXPECT_EQ(ReadFile("ROUNDS.DAT"), kept);
            EXPECT_EQ(ReadFile("ROUNDS.BAK"), before);
        } else {
            EXPECT_EQ(result.rc, ERROR_SHARING_VIOLATION) << RewriteStepName(result.step);
            EXPECT_STREQ(result.file, "ROUNDS.DAT");
            EXPECT_EQ(ReadFile("ROUNDS.DAT"), before);
            EXPECT_EQ(ReadFile("ROUNDS.BAK"), "older");
        }
        EXPECT_EQ(Wait(holder), 0);
        EXPECT_FALSE(FileExists("NEW.DAT"));
        EXPECT_FALSE(FileExists("ROUNDS.NBK"));
    }
}

// A second copy appends rounds one by one while this one rewrites again and
// again: every round it stored is in ROUNDS.DAT once, whole, in its order.
TEST_F(WindowsRewrite, ASecondCopyAppendingMeanwhileLosesNothing)
{
    const std::string kept = Rounds("A Golfer", 20);
    WriteFile("ROUNDS.DAT", kept + Rounds("Gone", 5));
    const intptr_t appender = Start("appender.exe", {"300"});
    ASSERT_NE(appender, -1);
    int rewrites = 0, refused = 0;
    while (!FileExists("DONE") && rewrites < 500) {
        const RewriteResult result = DeleteGolferRounds("Gone");
        ++rewrites;
        if (result.rc != NO_ERROR) {
            ++refused;
            EXPECT_EQ(result.rc, ERROR_SHARING_VIOLATION)
                << RewriteStepName(result.step) << " " << result.file << " (rewrite " << rewrites << ")";
        }
    }
    EXPECT_EQ(Wait(appender), 0);
    ASSERT_TRUE(FileExists("DONE"));
    // The rounds the second copy stored, by date, one a line.
    std::string appended;
    int stored = 0;
    const std::string dates = ReadFile("APPENDED");
    for (size_t at = 0; at + 9 <= dates.size(); at += 9, ++stored)
        appended += Bytes(MakeRound(dates.substr(at, 8), "Appender", "Lakeside", "444444444"));
    EXPECT_GT(stored, 0);
    EXPECT_GT(rewrites - refused, 0);

    const std::string all = ReadFile("ROUNDS.DAT");
    ASSERT_EQ(all.size() % sizeof(RoundRecord), 0u) << "a record cut short";
    // The rounds kept, then the appended ones, the deleted golfer's gone
    // (unless every rewrite came before the first append).
    std::string others;
    for (size_t at = 0; at < all.size(); at += sizeof(RoundRecord)) {
        const std::string record = all.substr(at, sizeof(RoundRecord));
        if (record.compare(0, 4, "Gone") != 0)
            others += record;
    }
    // Compared by count first, so a failure says how many went missing.
    EXPECT_EQ(others.size() / sizeof(RoundRecord), (kept + appended).size() / sizeof(RoundRecord))
        << rewrites << " rewrites, " << refused << " refused, " << stored << " stored";
    const std::string expected = kept + appended;
    size_t differ = 0;
    while (differ < others.size() && differ < expected.size() && others[differ] == expected[differ])
        ++differ;
    EXPECT_TRUE(others == expected) << "the rounds differ from round " << differ / sizeof(RoundRecord) << ": "
                                    << DateOf(others, differ) << " instead of " << DateOf(expected, differ);
}

// A data folder whose path is longer than the 260 characters of MAX_PATH:
// names are relative to it, and appends and rewrites work there as anywhere.
TEST_F(WindowsRewrite, WorksInAFolderDeeperThanMaxPath)
{
    // Made and removed a level at a time, by names relative to the level
    // above: the C runtime's own paths stop at MAX_PATH.
    std::vector<std::string> levels;
    size_t length = fs::current_path().native().size();
    for (char c = 'a'; c < 'a' + 8; ++c) {
        levels.push_back(std::string(40, c));
        fs::create_directory(levels.back());
        fs::current_path(levels.back());
        length += 41;
    }
    ASSERT_GT(length, 260u);
    const std::string kept = Rounds("A Golfer", 2);
    WriteFile("ROUNDS.DAT", kept + Rounds("Gone", 1));
    const RoundRecord added = MakeRound("96/01/01", "B Golfer", "Lakeside", "4");
    EXPECT_EQ(AppendRound(added), NO_ERROR);
    const RewriteResult result = DeleteGolferRounds("Gone");
    EXPECT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step) << " " << result.file;
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), kept + Bytes(added));
    EXPECT_EQ(ReadFile("ROUNDS.BAK"), kept + Rounds("Gone", 1) + Bytes(added));
    for (const char *name : {"ROUNDS.DAT", "ROUNDS.BAK"})
        std::remove(name);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        fs::current_path("..");
        fs::remove(*level);
    }
}

// What a rewrite that was ended part way leaves behind: the backup's link
// made and X.DAT not yet replaced; X.DAT moved aside and the new version
// not yet in its place. The next rewrite goes through at its first try,
// from the old version, and leaves nothing temporary; an append after it
// lands in the new file.
TEST_F(WindowsRewrite, TheNextRewriteGoesThroughAfterOneThatWasEndedPartWay)
{
    const std::string kept = Rounds("A Golfer", 3), before = kept + Rounds("Gone", 2);
    const RoundRecord added = MakeRound("96/01/01", "B Golfer", "Lakeside", "4");
    struct Case {
        const char *label;
        const char *data; // the name the old version is left under
    } cases[] = {{"a backup link left", "ROUNDS.DAT"}, {"the data file moved aside", "ROUNDS.DAT~"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(c.data, before);
        fs::create_hard_link(c.data, "ROUNDS.NBK");
        WriteFile("NEW.DAT", kept);
        WriteFile("ROUNDS.BAK", "older");
        const RewriteResult result = DeleteGolferRounds("Gone");
        EXPECT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step) << " " << result.file;
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), kept);
        EXPECT_EQ(ReadFile("ROUNDS.BAK"), before);
        for (const char *name : {"NEW.DAT", "ROUNDS.NBK", "ROUNDS.DAT~"})
            EXPECT_FALSE(FileExists(name)) << name;
        EXPECT_EQ(AppendRound(added), NO_ERROR);
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), kept + Bytes(added));
        for (const char *name : {"ROUNDS.DAT", "ROUNDS.BAK"})
            std::remove(name);
    }
}

// The data file aside while another program has it open is a replace in
// flight: an open waits for it and fails, never taking the name; once that
// program lets go, the next open puts the file back and reads it.
TEST_F(WindowsRewrite, AFileAsideThatIsHeldIsWaitedForAndPutBackOnceFree)
{
    const std::string before = Rounds("A Golfer", 2);
    WriteFile("ROUNDS.DAT~", before);
    const intptr_t holder = Start("holder.exe", {"ROUNDS.DAT~", "4000"});
    ASSERT_NE(holder, -1);
    ASSERT_TRUE(Appears("HELD"));
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    const ULONG flags = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
    const ULONG mode = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY;
    EXPECT_EQ(DosOpen("ROUNDS.DAT", &file, &action, 0, FILE_NORMAL, flags, mode, nullptr),
              ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(FileExists("ROUNDS.DAT"));
    EXPECT_EQ(ReadFile("ROUNDS.DAT~"), before);
    EXPECT_EQ(Wait(holder), 0);
    ASSERT_EQ(DosOpen("ROUNDS.DAT", &file, &action, 0, FILE_NORMAL, flags, mode, nullptr), NO_ERROR);
    std::string got(before.size() + 1, '\0');
    ULONG read = 0;
    EXPECT_EQ(DosRead(file, got.data(), static_cast<ULONG>(got.size()), &read), NO_ERROR);
    EXPECT_EQ(got.substr(0, read), before);
    DosClose(file);
    EXPECT_FALSE(FileExists("ROUNDS.DAT~"));
}

// A file the user made read-only is refused, as on Linux, and stays as it was.
TEST_F(WindowsRewrite, AReadOnlyFileIsRefused)
{
    const std::string before = Rounds("A Golfer", 2) + Rounds("Gone", 1);
    WriteFile("ROUNDS.DAT", before);
    fs::permissions("ROUNDS.DAT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const RewriteResult result = DeleteGolferRounds("Gone");
    EXPECT_EQ(result.rc, ERROR_ACCESS_DENIED);
    EXPECT_STREQ(result.file, "ROUNDS.DAT");
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), before);
    EXPECT_FALSE(FileExists("NEW.DAT"));
    fs::permissions("ROUNDS.DAT", fs::perms::owner_write, fs::perm_options::add);
}

} // namespace
