// RewriteWithBackup: what the data file, its backup, NEW.DAT and the
// temporary backup name hold after a rewrite.
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

using namespace recordfixtures;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

const char *const kDeleted = "John Smith";

std::string Round(int n, const char *golfer)
{
    std::string date = "95/06/" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    return Bytes(MakeRound(date, golfer, "Lakeside", "453445344543454345"));
}

// Ten rounds, three of them by the golfer to delete, one by a golfer whose
// name only begins the same.
struct TenRounds {
    std::string all, kept;
    TenRounds()
    {
        const char *golfers[] = {"A Golfer", kDeleted,   "John Smithson", "B Golfer", kDeleted,
                                 "A Golfer", "C Golfer", kDeleted,        "B Golfer", "A Golfer"};
        for (int i = 0; i < 10; ++i) {
            all += Round(i + 1, golfers[i]);
            if (std::string(golfers[i]) != kDeleted)
                kept += Round(i + 1, golfers[i]);
        }
    }
};

using File = std::optional<std::string>; // nullopt: no such file

class Rewrite : public testsupport::InTempDir
{
  protected:
    static void Put(const char *name, const File &content)
    {
        std::remove(name);
        if (content)
            WriteFile(name, *content);
    }
    static File Get(const char *name) { return FileExists(name) ? File(ReadFile(name)) : std::nullopt; }
};

TEST_F(Rewrite, LeavesTheKeptRecordsAndTheOldFileAsBackup)
{
    const TenRounds ten;
    const std::string a = Round(1, "A Golfer");
    const std::string gone = Round(2, kDeleted);
    const std::string partialKept = Round(3, "B Golfer").substr(0, 60);
    struct Case {
        const char *label;
        File dat, bak, newDat, temp; // before
        File datAfter, bakAfter;
    } cases[] = {
        {"ten rounds, three deleted, the first rewrite", ten.all, {}, {}, {}, ten.kept, ten.all},
        {"an older backup is replaced", ten.all, std::string("older"), {}, {}, ten.kept, ten.all},
        {"a partial last record kept becomes whole",
         a + gone + partialKept,
         {},
         {},
         {},
         a + recordbytes::Whole(partialKept, recordbytes::ROUND_SIZE),
         a + gone + partialKept},
        {"a stale NEW.DAT stays out", ten.all, {}, std::string(500, 'J'), {}, ten.kept, ten.all},
        {"a stale temporary backup goes",
         ten.all,
         std::string("older"),
         {},
         std::string("stale"),
         ten.kept,
         ten.all},
        {"nothing to delete", a, {}, {}, {}, a, a},
        {"empty file", std::string(), {}, {}, {}, std::string(), std::string()},
        {"missing file", {}, {}, {}, {}, std::string(), {}},
        {"missing file, an old backup goes",
         {},
         std::string("older"),
         std::string("junk"),
         {},
         std::string(),
         {}},
    };
    for (const Case &c : cases) {
        Put("ROUNDS.DAT", c.dat);
        Put("ROUNDS.BAK", c.bak);
        Put("NEW.DAT", c.newDat);
        Put("ROUNDS.NBK", c.temp);
        RewriteResult result = DeleteGolferRounds(kDeleted);
        EXPECT_EQ(result.rc, NO_ERROR)
            << c.label << ": " << RewriteStepName(result.step) << " " << result.file;
        EXPECT_EQ(Get("ROUNDS.DAT"), c.datAfter) << c.label;
        EXPECT_EQ(Get("ROUNDS.BAK"), c.bakAfter) << c.label;
        EXPECT_FALSE(FileExists("NEW.DAT")) << c.label;
        EXPECT_FALSE(FileExists("ROUNDS.NBK")) << c.label;
    }
    Put("ROUNDS.DAT", ten.all);
    ASSERT_EQ(DeleteGolferRounds(kDeleted).rc, NO_ERROR);
    EXPECT_EQ(ReadFile("ROUNDS.DAT").size(), 931u);
    EXPECT_EQ(ReadFile("ROUNDS.BAK").size(), 1330u);
}

TEST_F(Rewrite, TwoInARowKeepTheVersionBeforeTheSecondAsBackup)
{
    const TenRounds ten;
    WriteFile("ROUNDS.DAT", ten.all);
    ASSERT_EQ(DeleteGolferRounds(kDeleted).rc, NO_ERROR);
    ASSERT_EQ(DeleteGolferRounds("A Golfer").rc, NO_ERROR);

    std::string second;
    for (std::size_t at = 0; at < ten.kept.size(); at += 133) {
        RoundRecord round;
        std::memcpy(&round, ten.kept.data() + at, 133);
        if (!RoundGolferIs(round, "A Golfer"))
            second += ten.kept.substr(at, 133);
    }
    EXPECT_EQ(second.size(), 4u * 133);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), second);
    EXPECT_EQ(ReadFile("ROUNDS.BAK"), ten.kept);
}

// A register rewrite writes its kept records in normal form; the backup is
// the old file byte for byte.
TEST_F(Rewrite, RegisterRecordsAreWrittenInNormalForm)
{
    auto golfer = [](const std::string &name, char behind) {
        std::string bytes(35, behind);
        bytes.replace(0, name.size() + 1, name + '\0');
        return bytes;
    };
    const std::string before = golfer("Ann Lee", 'q') + golfer("John Smith", 'r') + golfer("Bo Li", 's') +
                               golfer("John Smith", '\0');
    WriteFile(GOLFER_FILE, before);
    RewriteResult result = RewriteWithBackup(
        "GOLFER", sizeof(GolferRecord),
        [](const void *record) {
            return FieldText(static_cast<const GolferRecord *>(record)->name, 35) != kDeleted;
        },
        CopyGolferRecord);
    ASSERT_EQ(result.rc, NO_ERROR);
    EXPECT_EQ(ReadFile(GOLFER_FILE), golfer("Ann Lee", '\0') + golfer("Bo Li", '\0'));
    EXPECT_EQ(ReadFile("GOLFER.BAK"), before);
}

TEST_F(Rewrite, RefusesNamesOutsideTheWorkingDirectory)
{
    WriteFile("ROUNDS.DAT", Round(1, "A Golfer"));
    for (const char *base : {"../ROUNDS", "/tmp/X", "", "TOOLONGNAME", "A.B"}) {
        RewriteResult result = RewriteWithBackup(base, 133, nullptr, nullptr);
        EXPECT_EQ(result.rc, ERROR_INVALID_PARAMETER) << base;
    }
    EXPECT_FALSE(FileExists("NEW.DAT"));
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), Round(1, "A Golfer"));
}

// Permission bits, other users, symbolic links and pipes, as POSIX file
// systems have them. (The Windows build runs the tests above; the system
// contract's tests check a folder in a file's place there.)
#ifndef _WIN32

// The new X.DAT has the permission bits the user gave the old one (a
// read-only file too, where the program may still write it, as root may).
TEST_F(Rewrite, KeepsTheFilesPermissionBits)
{
    const TenRounds ten;
    const mode_t savedMask = umask(022);
    for (mode_t mode : {0600, 0640, 0604, 0660, 0444}) {
        SCOPED_TRACE(mode);
        if (!(mode & S_IWUSR) && geteuid() != 0)
            continue; // refused for anyone else: see the next test
        Put("ROUNDS.DAT", ten.all);
        ASSERT_EQ(chmod("ROUNDS.DAT", mode), 0);
        const RewriteResult result = DeleteGolferRounds(kDeleted);
        ASSERT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step) << " " << result.file;
        struct stat st = {};
        ASSERT_EQ(stat("ROUNDS.DAT", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), ten.kept);
    }
    umask(savedMask);
}

// Runs fn as a user without privileges (a forked child that gives up root's
// rights, when the tests run as root) and returns what it returned.
std::string RunUnprivileged(const std::function<std::string()> &fn)
{
    if (geteuid() != 0)
        return fn();
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const uid_t nobody = 65534;
        std::string said =
            setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 && geteuid() == nobody
                ? fn()
                : std::string("could not give up root's rights");
        ssize_t ignored = write(out[1], said.data(), said.size());
        (void)ignored;
        _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

// Every entry of the working directory: its content (or "link to ...")
// and its permission bits.
std::map<std::string, std::pair<std::string, unsigned>> Everything()
{
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<std::string, unsigned>> all;
    for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        const fs::file_status status = fs::symlink_status(entry.path());
        all[name] = {fs::is_symlink(status) ? "link to " + fs::read_symlink(entry.path()).string()
                                            : ReadFile(name),
                     static_cast<unsigned>(status.permissions())};
    }
    return all;
}

// A data file the program may not write is not replaced behind the user's
// back: the deletion is refused before anything is touched, naming the
// file, exactly when an append to it would be refused. Run by a user
// without privileges, for whom modes count.
TEST_F(Rewrite, AFileThatMayNotBeWrittenIsRefusedAndNothingChanges)
{
    const TenRounds ten;
    const std::string golfers = std::string(kDeleted) + std::string(35 - std::strlen(kDeleted), '\0') +
                                std::string("Ann Lee") + std::string(28, '\0');
    std::filesystem::permissions(".", std::filesystem::perms::all); // the user may make NEW.DAT here
    struct Case {
        const char *what;
        mode_t golferMode, roundsMode;
        const char *refused;
    } cases[] = {
        {"the register is read-only", 0444, 0666, "GOLFER.DAT"},
        {"the log is read-only", 0666, 0444, "ROUNDS.DAT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("GOLFER.DAT", golfers);
        Put("ROUNDS.DAT", ten.all);
        Put("ROUNDS.BAK", std::string("older"));
        ASSERT_EQ(chmod("GOLFER.DAT", c.golferMode), 0);
        ASSERT_EQ(chmod("ROUNDS.DAT", c.roundsMode), 0);
        ASSERT_EQ(chmod("ROUNDS.BAK", 0666), 0);
        const auto before = Everything();

        const std::string said = RunUnprivileged([&] {
            const CascadeResult cascade = RunDeletionCascade(GolferDeletion(kDeleted));
            const RewriteResult &refused =
                cascade.roundsResult.rc != NO_ERROR ? cascade.roundsResult : cascade.registerResult;
            const std::string base = std::string(c.refused).substr(0, 6);
            const RewriteResult alone =
                RewriteWithBackup(base.c_str(), base == "GOLFER" ? 35 : 133, nullptr, nullptr);
            return std::string(refused.file) + " " + std::to_string(refused.rc) + " " +
                   RewriteStepName(refused.step) +
                   (cascade.registerRun ? " (the register's rewrite ran)" : "") + "; " + alone.file + " " +
                   std::to_string(alone.rc);
        });
        const std::string rc = std::to_string(ERROR_ACCESS_DENIED);
        EXPECT_EQ(said, std::string(c.refused) + " " + rc + " open; " + c.refused + " " + rc);
        EXPECT_EQ(Everything(), before) << "something changed";
    }
}

// A link named like one of the rewrite's own files (NEW.DAT, the backup or
// the backup's temporary name) never takes the rewrite's writes into the
// file it points to, nor becomes the data file.
TEST_F(Rewrite, NeverWritesThroughALinkNamedLikeItsFiles)
{
    namespace fs = std::filesystem;
    const TenRounds ten;
    fs::create_directory("elsewhere");
    for (const char *link : {"NEW.DAT", "ROUNDS.NBK", "ROUNDS.BAK"}) {
        SCOPED_TRACE(link);
        Put("ROUNDS.DAT", ten.all);
        WriteFile("elsewhere/victim", "the user's own data");
        fs::remove(link);
        fs::create_symlink("elsewhere/victim", link);
        const RewriteResult result = DeleteGolferRounds(kDeleted);
        EXPECT_EQ(result.rc, NO_ERROR) << RewriteStepName(result.step) << " " << result.file;
        EXPECT_EQ(ReadFile("elsewhere/victim"), "the user's own data");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("ROUNDS.DAT")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("ROUNDS.BAK")));
        EXPECT_EQ(ReadFile("ROUNDS.DAT"), ten.kept);
        EXPECT_EQ(ReadFile("ROUNDS.BAK"), ten.all);
        EXPECT_FALSE(fs::exists(fs::symlink_status("NEW.DAT")));
        fs::remove("ROUNDS.BAK");
    }
}

// A pipe named like the data file or NEW.DAT stops the rewrite at once,
// named, with nothing changed; nothing waits for a writer.
TEST_F(Rewrite, APipeUnderItsNamesIsRefusedAtOnce)
{
    const TenRounds ten;
    for (const char *pipe : {"ROUNDS.DAT", "NEW.DAT"}) {
        SCOPED_TRACE(pipe);
        std::filesystem::remove("ROUNDS.DAT");
        std::filesystem::remove("NEW.DAT");
        if (std::string(pipe) != "ROUNDS.DAT")
            WriteFile("ROUNDS.DAT", ten.all);
        ASSERT_EQ(mkfifo(pipe, 0600), 0);
        RewriteResult result;
        {
            testsupport::Watchdog bound(std::chrono::seconds(10),
                                        std::string("a rewrite with a pipe as ") + pipe);
            result = DeleteGolferRounds(kDeleted);
        }
        EXPECT_EQ(result.rc, ERROR_NOT_REGULAR_FILE);
        EXPECT_STREQ(result.file, pipe);
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        if (std::string(pipe) != "ROUNDS.DAT") {
            EXPECT_EQ(ReadFile("ROUNDS.DAT"), ten.all);
        }
        EXPECT_FALSE(FileExists("ROUNDS.BAK"));
    }
}

#endif // _WIN32

} // namespace
