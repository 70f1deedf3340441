// RewriteWithBackup: what the data file, its backup, NEW.DAT and the
// temporary backup name hold after a rewrite.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "registers/records.h"
#include "registers/rewrite.h"
#include "rounds/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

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
         a + partialKept + std::string(133 - 60, '\0'),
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
        EXPECT_EQ(result.rc, NO_ERROR) << c.label << ": " << result.step << " " << result.file;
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

} // namespace
