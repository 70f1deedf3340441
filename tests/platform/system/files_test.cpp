// File handles: the three open forms, reading record by record through the
// read-ahead buffer, file positions, and what invalid handles do.
#include "tests/platform/system/dosfixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/watchdog.h"

using namespace dostest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

class FileHandles : public testsupport::InTempDir
{
};

// A file of n records of 133 bytes, each different in every position.
std::string Records(int n, int size = 133)
{
    // The step of 13 gives the 133 bytes of a record different values, 7 tells neighbouring
    // records apart, and r / 256 tells record 256 from record 0, since 256 * 7 is 0 modulo 256.
    // Byte 2 of record 1 is 7 + 26 + 0 = 33. A read that is a byte or a record off therefore shows
    // up in a comparison.
    std::string bytes;
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((r * 7 + i * 13 + r / 256) & 0xFF);
    return bytes;
}

// The open forms and what they keep of a file: the system contract's test
// (contract_test.cpp).

TEST_F(FileHandles, OpenRefusesMeaninglessArguments)
{
    // Each row breaks one rule and keeps the other arguments usable, so the refusal can be put
    // down to that rule.
    struct Case {
        const char *why;
        ULONG flags;
        ULONG mode;
    } cases[] = {
        {"neither open nor create", OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, kAppend.mode},
        {"emptying through a reading handle", kNewFile.flags, OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY},
        {"no share mode", kAppend.flags, OPEN_ACCESS_WRITEONLY},
        {"unknown access", kAppend.flags, OPEN_SHARE_DENYNONE | 0x0007},
    };
    WriteFile("F.DAT", "keep");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Starts as a non-null value, so the check below proves that a refused open itself sets
        // the handle to NULLHANDLE.
        HFILE h = 1;
        ULONG action = 0;
        EXPECT_EQ(DosOpen("F.DAT", &h, &action, 0, FILE_NORMAL, c.flags, c.mode, nullptr),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(h, NULLHANDLE);
    }
    // The second row carries the replace flag, so this also proves that the arguments are checked
    // before the file is touched.
    EXPECT_EQ(ReadFile("F.DAT"), "keep");
}

TEST_F(FileHandles, CreateOnlyFailsForAnExistingFile)
{
    WriteFile("F.DAT", "keep");
    HFILE h = 1;
    ULONG action = 0;
    // The mode is the one kAppend opens with, so the file's existence is the one reason left to
    // refuse.
    EXPECT_EQ(DosOpen("F.DAT", &h, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kAppend.mode, nullptr),
              ERROR_FILE_EXISTS);
    EXPECT_EQ(h, NULLHANDLE);
    EXPECT_EQ(ReadFile("F.DAT"), "keep");
}

TEST_F(FileHandles, RecordReadsEndWithAPartialRecordAndThenNothing)
{
    // Two records of 133 bytes and a tail of 20 make 286 bytes, which three reads use up.
    std::string bytes = Records(2) + std::string("tail-of-a-cut-record");
    WriteFile("R.DAT", bytes);
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("R.DAT", kRead, &h), NO_ERROR);
    std::vector<ULONG> counts;
    std::string seen;
    // The last two of the five reads show that a read at the end succeeds with a count of 0, and
    // does so again when repeated.
    for (int i = 0; i < 5; ++i) {
        char record[133];
        std::memset(record, 0x5A, sizeof record);
        // 777 is more than the buffer holds, so a count that DosRead did not set would stand out.
        ULONG got = 777;
        ASSERT_EQ(DosRead(h, record, sizeof record, &got), NO_ERROR);
        counts.push_back(got);
        seen.append(record, got);
        // Bytes not read keep what the caller put there.
        for (size_t k = got; k < sizeof record; ++k)
            ASSERT_EQ(record[k], 0x5A) << "byte " << k << " of read " << i;
    }
    EXPECT_EQ(counts, (std::vector<ULONG>{133, 133, 20, 0, 0}));
    EXPECT_EQ(seen, bytes);
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

// Reads of every shape through the read-ahead buffer, against the bytes of
// the file: small reads across buffer boundaries, a read larger than the
// buffer, position queries and seeks in between.
TEST_F(FileHandles, ReadAheadDeliversTheFileAsWrittenWhateverTheReadSizes)
{
    const std::string bytes = Records(3000); // 399,000 bytes: several buffers
    WriteFile("R.DAT", bytes);
    // The two forms differ in their share mode alone, so both must give the same bytes and
    // positions.
    for (const OpenForm &form : {kRead, kGuardedRead}) {
        SCOPED_TRACE(form.name);
        HFILE h = NULLHANDLE;
        ASSERT_EQ(Open("R.DAT", form, &h), NO_ERROR);
        size_t pos = 0;
        // Must hold the largest read below, 150000 bytes.
        std::vector<char> buffer(200000);
        // read size; then a seek (method, offset) or none (method 99)
        struct Step {
            // The positions run 133, 266, 65266, 66266, 166266, then 166301 back to 166251, 166339
            // to 65530, 65663 to 65670, 215670, 215671 to 398990, and 399000 twice. A changed step
            // moves all later ones up to the next seek from the beginning or the end.
            ULONG size;
            ULONG method;
            LONG offset;
        } steps[] = {
            {133, 99, 0},
            {133, FILE_CURRENT, 0},
            {65000, 99, 0},
            {1000, 99, 0},
            {100000, 99, 0},
            {35, FILE_CURRENT, -50},
            {88, FILE_BEGIN, 65530},
            {133, FILE_CURRENT, 7},
            {150000, 99, 0},
            {1, FILE_END, -10},
            {100, 99, 0},
            {100, 99, 0},
        };
        for (const Step &s : steps) {
            ULONG got = 0;
            ASSERT_EQ(DosRead(h, buffer.data(), s.size, &got), NO_ERROR);
            // pos stays within the file in these steps, so the subtraction cannot wrap. At 398990
            // a read of 100 gets the 10 bytes left, and the next one gets 0.
            size_t expected = std::min<size_t>(s.size, bytes.size() - pos);
            ASSERT_EQ(got, expected) << "read of " << s.size << " at " << pos;
            ASSERT_EQ(std::string(buffer.data(), got), bytes.substr(pos, got)) << "read at " << pos;
            pos += got;
            if (s.method == 99)
                continue;
            LONGLONG at = 0;
            // The reported position must be where the caller stands, not how far the buffer was
            // filled: the seek by 0 in the second step reports 266.
            ASSERT_EQ(DosSetFilePtrL(h, s.offset, s.method, &at), NO_ERROR);
            // Negative offsets work in this unsigned sum because it wraps: 166301 plus -50 gives
            // 166251, and 399000 plus -10 gives 398990.
            pos = s.method == FILE_BEGIN     ? s.offset
                  : s.method == FILE_CURRENT ? pos + s.offset
                                             : bytes.size() + s.offset;
            ASSERT_EQ(at, pos) << "position after a seek";
        }
        EXPECT_EQ(DosClose(h), NO_ERROR);
    }
}

TEST_F(FileHandles, ReadsSeeWhatAnotherHandleAppendedAfterTheEnd)
{
    WriteFile("R.DAT", "first");
    HFILE reader = NULLHANDLE, writer = NULLHANDLE;
    ASSERT_EQ(Open("R.DAT", kRead, &reader), NO_ERROR);
    char buffer[16];
    ULONG got = 0;
    ASSERT_EQ(DosRead(reader, buffer, sizeof buffer, &got), NO_ERROR);
    ASSERT_EQ(got, 5u);
    // This read meets the end of the file. The handle must not remember that as final, or the text
    // appended below would stay unseen.
    ASSERT_EQ(DosRead(reader, buffer, sizeof buffer, &got), NO_ERROR);
    ASSERT_EQ(got, 0u);
    // kRead denies nothing to others, so the append form can open the file while the reader still
    // has it.
    ASSERT_EQ(Open("R.DAT", kAppend, &writer), NO_ERROR);
    ASSERT_EQ(Append(writer, "second"), NO_ERROR);
    ASSERT_EQ(DosClose(writer), NO_ERROR);
    // The reader goes on at position 5, where its first read ended, and gets the 6 new bytes.
    ASSERT_EQ(DosRead(reader, buffer, sizeof buffer, &got), NO_ERROR);
    EXPECT_EQ(std::string(buffer, got), "second");
    EXPECT_EQ(DosClose(reader), NO_ERROR);
}

TEST_F(FileHandles, WritesGoWhereThePositionIsAndSizesCanBeSet)
{
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("W.DAT", kNewFile, &h), NO_ERROR);
    ULONG n = 0;
    LONGLONG at = 0;
    ASSERT_EQ(DosWrite(h, "0123456789", 10, &n), NO_ERROR);
    EXPECT_EQ(n, 10u);
    // From here the content goes from 0123456789 to 012ab56789 by the write at 3, to 012ab567 by
    // the cut to 8, and to 012ab567Z by the write at the end.
    ASSERT_EQ(DosSetFilePtrL(h, 3, FILE_BEGIN, &at), NO_ERROR);
    ASSERT_EQ(DosWrite(h, "ab", 2, &n), NO_ERROR);
    ASSERT_EQ(DosSetFileSizeL(h, 8), NO_ERROR);
    ASSERT_EQ(DosResetBuffer(h), NO_ERROR);
    // The write of ab ended at position 5; this seek goes to the new end, 8, where the Z belongs.
    ASSERT_EQ(DosSetFilePtrL(h, 0, FILE_END, &at), NO_ERROR);
    EXPECT_EQ(at, 8u);
    ASSERT_EQ(DosWrite(h, "Z", 1, &n), NO_ERROR);
    // 7 is none of the three seek methods.
    EXPECT_EQ(DosSetFilePtrL(h, 0, 7, &at), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(ReadFile("W.DAT"), "012ab567Z");
}

TEST_F(FileHandles, InvalidHandlesAreRefusedAndTouchNothing)
{
    HFILE first = NULLHANDLE, second = NULLHANDLE;
    ASSERT_EQ(Open("A.DAT", kNewFile, &first), NO_ERROR);
    ASSERT_EQ(DosClose(first), NO_ERROR);
    // The freed place in the table is used again; the old handle must not
    // reach the new file.
    ASSERT_EQ(Open("B.DAT", kNewFile, &second), NO_ERROR);
    // One append comes before the refused calls and one after them. B.DAT ends as "bc" only if no
    // bad handle emptied it, wrote to it or closed the live handle.
    ASSERT_EQ(Append(second, "b"), NO_ERROR);
    // first is the closed handle of A.DAT; the other values were not given out by an open in this
    // test.
    for (HFILE bad : {NULLHANDLE, first, HFILE(0xFFFF), HFILE(0x7FFF0001)}) {
        SCOPED_TRACE(bad);
        char buffer[4] = {'k', 'e', 'e', 'p'};
        // A refused call must set the count to 0, so that a caller who looks at the count alone
        // uses no bytes.
        ULONG n = 99;
        LONGLONG at = 99;
        EXPECT_EQ(DosRead(bad, buffer, 4, &n), ERROR_INVALID_HANDLE);
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(std::string(buffer, 4), "keep");
        n = 99;
        EXPECT_EQ(DosWrite(bad, "xx", 2, &n), ERROR_INVALID_HANDLE);
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(DosSetFilePtrL(bad, 0, FILE_BEGIN, &at), ERROR_INVALID_HANDLE);
        // If the old handle were accepted here, B.DAT would lose its "b".
        EXPECT_EQ(DosSetFileSizeL(bad, 0), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosResetBuffer(bad), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosClose(bad), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(Append(second, "c"), NO_ERROR);
    EXPECT_EQ(DosClose(second), NO_ERROR);
    // A handle ends with its first close, so closing it again is refused like any other stale
    // handle.
    EXPECT_EQ(DosClose(second), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReadFile("A.DAT"), "");
    EXPECT_EQ(ReadFile("B.DAT"), "bc");
}

TEST_F(FileHandles, AccessModesAreEnforced)
{
    WriteFile("F.DAT", "data");
    HFILE reader = NULLHANDLE, writer = NULLHANDLE;
    ASSERT_EQ(Open("F.DAT", kRead, &reader), NO_ERROR);
    ULONG n = 0;
    // The refusal comes from the access the handle was opened with, not from the file: the same
    // file opens for writing further down.
    EXPECT_EQ(DosWrite(reader, "x", 1, &n), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosSetFileSizeL(reader, 0), ERROR_ACCESS_DENIED);
    ASSERT_EQ(DosClose(reader), NO_ERROR);
    ASSERT_EQ(Open("F.DAT", kAppend, &writer), NO_ERROR);
    char buffer[4];
    EXPECT_EQ(DosRead(writer, buffer, 4, &n), ERROR_ACCESS_DENIED);
    ASSERT_EQ(DosClose(writer), NO_ERROR);
    // Neither the refused write of "x" nor the refused size of 0 may have changed the file.
    EXPECT_EQ(ReadFile("F.DAT"), "data");
}

TEST_F(FileHandles, HandlesDoNotLeakDescriptors)
{
    WriteFile("F.DAT", "data");
    // The listing's own descriptor is in this count and in the one at the end, so it cancels out.
    int before = OpenDescriptors();
    // Odd rounds read, even rounds append, and each round also makes one open fail. One descriptor
    // lost per round would leave the count 50 higher.
    for (int i = 0; i < 50; ++i) {
        HFILE h = NULLHANDLE;
        ASSERT_EQ(Open("F.DAT", i % 2 ? kRead : kAppend, &h), NO_ERROR);
        ASSERT_EQ(DosClose(h), NO_ERROR);
        ASSERT_EQ(Open("MISSING.DAT", kRead, &h), ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// What stands under a data file's name need not be a file: a pipe would
// keep an open waiting for a writer for ever, a device would be read or
// written as if it were data. Every form refuses all of them at once; the
// new-file form leaves them alone, and replaces a link to a device with a
// file of its own.
TEST_F(FileHandles, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    namespace fs = std::filesystem;
    struct Kind {
        const char *what;
        bool link; // a symbolic link (to a device); else the thing itself
        // A failed ASSERT in one of these functions leaves that function, not the test, and needs
        // the void return type.
        void (*make)(const char *name);
    } kinds[] = {
        {"a pipe", false, [](const char *name) { ASSERT_EQ(mkfifo(name, 0600), 0); }},
        {"a folder", false, [](const char *name) { fs::create_directory(name); }},
        {"a socket", false,
         [](const char *name) {
             int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, name);
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
             // Closing the descriptor does not remove the name that bind made, so the socket file
             // stays for the open to meet.
             close(s);
         }},
        {"a link to a device", true, [](const char *name) { fs::create_symlink("/dev/zero", name); }},
    };
    // An open that waits for the other end of a pipe would hang instead of failing a check, so one
    // time limit covers all combinations of kind and form.
    testsupport::Watchdog bound(std::chrono::seconds(10), "opens of pipes, folders, sockets and devices");
    for (const Kind &kind : kinds) {
        for (const OpenForm &form : {kRead, kGuardedRead, kAppend, kNewFile}) {
            SCOPED_TRACE(std::string(form.name) + " of " + kind.what);
            // Clears a folder as well as a single name, and removes a link without following it,
            // so the device is left alone.
            fs::remove_all("X.DAT");
            kind.make("X.DAT");
            // Looks at the link itself, not at its target. Taken before the open, so that the
            // check at the end can tell whether a refused open replaced the thing.
            const fs::file_type type = fs::symlink_status("X.DAT").type();
            HFILE h = 7;
            APIRET rc = Open("X.DAT", form, &h);
            // The one pair that succeeds: the new-file form drops the link and makes a regular
            // file under its name. Writing through the link would lose "own" in the device.
            if (kind.link && form.flags == kNewFile.flags) {
                ASSERT_EQ(rc, NO_ERROR);
                EXPECT_EQ(Append(h, "own"), NO_ERROR);
                EXPECT_EQ(DosClose(h), NO_ERROR);
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("X.DAT")));
                EXPECT_EQ(ReadFile("X.DAT"), "own");
                continue;
            }
            EXPECT_EQ(rc, ERROR_NOT_REGULAR_FILE);
            EXPECT_EQ(h, NULLHANDLE);
            EXPECT_EQ(fs::symlink_status("X.DAT").type(), type) << "it was replaced";
        }
    }
}

// The new-file form (NEW.DAT, PRINT.DAT) writes only into a file it has just
// made: never through a symbolic link into the file it points to, never
// into a file that has a second name elsewhere.
TEST_F(FileHandles, TheNewFileFormNeverWritesIntoWhatWasThere)
{
    namespace fs = std::filesystem;
    fs::create_directory("elsewhere");
    struct Case {
        const char *what;
        void (*make)();
    } cases[] = {
        {"a link to another file", [] { fs::create_symlink("elsewhere/victim", "NEW.DAT"); }},
        {"a link to nothing yet", [] { fs::create_symlink("elsewhere/planted", "NEW.DAT"); }},
        {"a second name of another file", [] { fs::create_hard_link("elsewhere/victim", "NEW.DAT"); }},
        {"a stale file", [] { WriteFile("NEW.DAT", "stale"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not its target. The name must be free, because making a link
        // fails when the name exists.
        fs::remove("NEW.DAT");
        fs::remove("elsewhere/planted");
        // Written after NEW.DAT is gone and before make runs: the hard link needs an existing
        // target, and each round must start from known bytes.
        WriteFile("elsewhere/victim", "the user's own data");
        c.make();
        HFILE h = NULLHANDLE;
        ULONG action = 0;
        ASSERT_EQ(Open("NEW.DAT", kNewFile, &h, &action), NO_ERROR);
        // Every row puts something under the name, so even a link to nothing counts as replaced,
        // not as created.
        EXPECT_EQ(action, FILE_TRUNCATED);
        ASSERT_EQ(Append(h, "new list"), NO_ERROR);
        ASSERT_EQ(DosClose(h), NO_ERROR);
        EXPECT_EQ(ReadFile("elsewhere/victim"), "the user's own data");
        // Creating the file through the link to nothing would have made this one.
        EXPECT_FALSE(fs::exists("elsewhere/planted"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("NEW.DAT")));
        // Were NEW.DAT still a second name of the victim, the count would be 2.
        EXPECT_EQ(fs::hard_link_count("NEW.DAT"), 1u);
        EXPECT_EQ(ReadFile("NEW.DAT"), "new list");
    }
}

// Positions and sizes are 64-bit: a log past 4 GiB (sparse here, so it takes
// no room) is sized, appended to, read and cut back to the byte.
TEST_F(FileHandles, PositionsAndSizesGoPast4GiB)
{
    // 4294967296 + 665 + 7 = 4294967968. Cut to 32 bits it would be 672, so a lost upper half
    // shows in the checks below.
    const LONGLONG big = (LONGLONG(1) << 32) + 133 * 5 + 7; // just past 4 GiB
    HFILE h = NULLHANDLE;
    ASSERT_EQ(Open("BIG.DAT", kNewFile, &h), NO_ERROR);
    ASSERT_EQ(DosSetFileSizeL(h, big), NO_ERROR);
    LONGLONG at = 0;
    ASSERT_EQ(DosSetFilePtrL(h, 0, FILE_END, &at), NO_ERROR);
    EXPECT_EQ(at, big);
    ULONG n = 0;
    ASSERT_EQ(DosWrite(h, "tail", 4, &n), NO_ERROR);
    // The write ended at big + 4, so two bytes back is big + 2: a relative seek must start from
    // the full 64-bit position.
    ASSERT_EQ(DosSetFilePtrL(h, -2, FILE_CURRENT, &at), NO_ERROR);
    EXPECT_EQ(at, big + 2);
    ASSERT_EQ(DosClose(h), NO_ERROR);

    FILESTATUS3L wide{};
    FILESTATUS3 narrow{};
    ASSERT_EQ(DosQueryPathInfo("BIG.DAT", FIL_STANDARDL, &wide, sizeof wide), NO_ERROR);
    ASSERT_EQ(DosQueryPathInfo("BIG.DAT", FIL_STANDARD, &narrow, sizeof narrow), NO_ERROR);
    EXPECT_EQ(wide.cbFile, big + 4);
    // Wrapped to 32 bits the size would read 676, which looks like a real small file; the largest
    // value cannot be mistaken that way.
    EXPECT_EQ(narrow.cbFile, 0xFFFFFFFFu) << "a size that does not fit says so";

    ASSERT_EQ(Open("BIG.DAT", kRead, &h), NO_ERROR);
    // Starts three bytes before the tail: the read of 8 gets 3 zero bytes from the gap and the 4
    // of "tail", 7 in all, because the file ends there.
    ASSERT_EQ(DosSetFilePtrL(h, big - 3, FILE_BEGIN, &at), NO_ERROR);
    char bytes[8] = {};
    ASSERT_EQ(DosRead(h, bytes, sizeof bytes, &n), NO_ERROR);
    EXPECT_EQ(std::string(bytes, n), std::string(3, '\0') + "tail");
    ASSERT_EQ(DosClose(h), NO_ERROR);

    ASSERT_EQ(Open("BIG.DAT", kAppend, &h), NO_ERROR);
    ASSERT_EQ(DosSetFileSizeL(h, big), NO_ERROR);
    // A negative size is refused and must leave the size set just before.
    EXPECT_EQ(DosSetFileSizeL(h, -1), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosClose(h), NO_ERROR);
    // Asks the standard library, so the final size does not rest on the calls under test.
    EXPECT_EQ(std::filesystem::file_size("BIG.DAT"), static_cast<std::uintmax_t>(big));
}

} // namespace
