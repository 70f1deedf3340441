// A round log longer than 4 GiB: appended to, an append that fails, read,
// listed and rewritten, each to the exact byte. The log is a sparse file:
// 4 GiB of zero records (a hole that takes no room on the disk) and then a
// few real rounds. Reading the hole through the kernel would take a quarter
// of a minute, so the system-call table serves its zeros itself; the real
// rounds behind it, and every position and size, are the file system's own.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "records/deletion.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "rounds/roundslist.h"
#include "state/appstate.h"
#include "tests/records/fixtures.h"
#include "tests/support/dialogtest.h"

using namespace recordfixtures;
using testsupport::ReadFile;
using testsupport::RunDialog;
using testsupport::WriteFile;

namespace
{

// Zero records up to just past 4 GiB (2^32 = 4,294,967,296).
constexpr off_t kHoleRounds = 32293000;
constexpr off_t kHole = kHoleRounds * 133;
static_assert(kHole > (off_t(1) << 32));

// The hole's file, and reads of it served without the kernel.
dev_t holeDevice;
ino_t holeInode;

ssize_t ReadServingTheHole(int fd, void *buffer, size_t n)
{
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && st.st_dev == holeDevice && st.st_ino == holeInode) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= 0 && at < kHole) {
            const size_t zeros = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(n), kHole - at));
            std::memset(buffer, 0, zeros);
            ::lseek(fd, static_cast<off_t>(zeros), SEEK_CUR);
            return static_cast<ssize_t>(zeros);
        }
    }
    return ::read(fd, buffer, n);
}

std::string Round(const char *golfer, const char *date)
{
    return Bytes(MakeRound(date, golfer, "Lakeside", "453445344543454345"));
}

class LargeLog : public testsupport::DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        tail =
            Round("John Smith", "95/06/01") + Round("Ann Able", "95/06/02") + Round("John Smith", "95/06/03");
        {
            WriteFile(ROUNDS_FILE, "");
            std::filesystem::resize_file(ROUNDS_FILE, kHole);
            FILE *f = std::fopen(ROUNDS_FILE, "ab");
            ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
            std::fclose(f);
        }
        struct stat st = {};
        ASSERT_EQ(::stat(ROUNDS_FILE, &st), 0);
        holeDevice = st.st_dev;
        holeInode = st.st_ino;
        sys::table.read = ReadServingTheHole;
    }
    void TearDown() override
    {
        syscall_faults::Clear();
        sys::table = saved;
        DialogTest::TearDown();
    }
    static off_t Size() { return static_cast<off_t>(std::filesystem::file_size(ROUNDS_FILE)); }
    // The last n bytes of the log.
    static std::string Last(off_t n)
    {
        FILE *f = std::fopen(ROUNDS_FILE, "rb");
        std::fseek(f, -static_cast<long>(n), SEEK_END);
        std::string bytes(static_cast<size_t>(n), '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        return bytes;
    }
    std::string tail;
    const sys::Table saved = sys::table;
};

// The call of an append that writes the record, found in a clean append.
unsigned long WriteCallOfAnAppend(const RoundRecord &round)
{
    syscall_faults::StartCounting();
    AppendRound(round);
    const unsigned long calls = syscall_faults::Calls();
    unsigned long write = 0;
    for (unsigned long n = 1; n <= calls && write == 0; ++n)
        if (std::strcmp(syscall_faults::NameOfCall(n), "write") == 0)
            write = n;
    syscall_faults::Clear();
    return write;
}

TEST_F(LargeLog, AnAppendThatFailsPast4GiBTakesBackExactlyItsOwnBytes)
{
    const off_t start = Size();
    const std::string first = Round("New Golfer", "96/01/01");
    const unsigned long write =
        WriteCallOfAnAppend(MakeRound("96/01/01", "New Golfer", "Lakeside", "453445344543454345"));
    ASSERT_NE(write, 0u);
    ASSERT_EQ(Size(), start + 133);
    EXPECT_EQ(Last(4 * 133), tail + first);

    for (syscall_faults::Fault kind : {syscall_faults::Fault::Error, syscall_faults::Fault::ShortWrite}) {
        SCOPED_TRACE(kind == syscall_faults::Fault::Error ? "the disk is full" : "a write stops short");
        syscall_faults::FailAt(write, ENOSPC, kind);
        const APIRET rc = AppendRound(MakeRound("96/01/02", "Lost Golfer", "Lakeside", "453445344543454345"));
        syscall_faults::Clear();
        EXPECT_EQ(rc, ERROR_DISK_FULL);
        EXPECT_EQ(Size(), start + 133) << "the log was not put back to its length";
        EXPECT_EQ(Last(4 * 133), tail + first);
    }
}

TEST_F(LargeLog, RoundsPast4GiBAreReadListedAndRewritten)
{
#ifdef __SANITIZE_ADDRESS__
    // Three passes over 32 million records take two seconds in the normal
    // build and half a minute under the sanitizers, which find nothing here
    // that the small logs of the other tests do not show them.
    GTEST_SKIP() << "a scan of 32 million records: run in the normal build";
#endif
    // Read: every record, the three real ones last.
    off_t records = 0;
    std::string last;
    ReadRounds([&](const RoundRecord &round) {
        ++records;
        if (records > kHoleRounds)
            last += Bytes(round);
    });
    EXPECT_EQ(records, kHoleRounds + 3);
    EXPECT_EQ(last, tail);

    // Listed: John Smith's two rounds, newest first.
    SetChosenGolfer("John Smith");
    std::vector<std::string> lines;
    std::string count;
    RunDialog(DLG_ROUNDS_LIST_SMALL, RoundsListGolferDialog, [&](HWND dialog) {
        for (int i = 0; i < pmtest::ItemCount(dialog, ID_ROUNDS_LIST); ++i)
            lines.push_back(pmtest::ItemText(dialog, ID_ROUNDS_LIST, i));
        count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        pmtest::Key(dialog, pmtest::KeyName::Escape);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "95/06/03");
    EXPECT_EQ(lines[1].substr(0, 8), "95/06/01");
    EXPECT_EQ(count, "2");

    // Rewritten: deleting John Smith keeps Ann Able's round (the zero
    // records, rounds of no golfer, go too), and the backup is the whole log.
    const off_t before = Size();
    WriteFile(GOLFER_FILE, std::string("John Smith") + std::string(25, '\0'));
    const CascadeResult result = RunDeletionCascade(GolferDeletion("John Smith"));
    EXPECT_EQ(result.roundsResult.rc, NO_ERROR);
    EXPECT_EQ(result.registerResult.rc, NO_ERROR);
    EXPECT_EQ(ReadFile(ROUNDS_FILE), Round("Ann Able", "95/06/02"));
    EXPECT_EQ(static_cast<off_t>(std::filesystem::file_size("ROUNDS.BAK")), before);
}

} // namespace
