// Register records: the course table and its look-ups, course values and the
// normal-form copy rules.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testsupport::WriteFile;

namespace
{

class CourseFile : public testsupport::InTempDir
{
};

TEST_F(CourseFile, FirstAndLastPickTheirRecordOfANameAndReadAPartialTail)
{
    CourseRecord first = MakeCourse("Lakeside", "70", std::string(18, '4'));
    CourseRecord other = MakeCourse("Hilltop", "68", "333333333333333333");
    CourseRecord second = MakeCourse("Lakeside", "72", "555555555555555555");
    // The last record is cut after its rating and two bytes of its slope.
    CourseRecord cut = MakeCourse("Seaside", "71", "444444444444444444");
    WriteFile(COURSE_FILE, Bytes(&first, 88) + Bytes(&other, 88) + Bytes(&second, 88) + Bytes(&cut, 45));

    struct Case {
        CourseTable::Match match;
        const char *name;
        int rating; // -1: not found
        int par1;
    } cases[] = {
        {CourseTable::Match::First, "Lakeside", 70, 4}, {CourseTable::Match::Last, "Lakeside", 72, 5},
        {CourseTable::Match::First, "Hilltop", 68, 3},  {CourseTable::Match::Last, "Hilltop", 68, 3},
        {CourseTable::Match::First, "Seaside", 71, 0},  {CourseTable::Match::Last, "Lakesid", -1, 0},
        {CourseTable::Match::Last, "lakeside", -1, 0},  {CourseTable::Match::Last, "Lakeside ", -1, 0},
        {CourseTable::Match::First, "", -1, 0},
    };
    for (const Case &c : cases) {
        CourseTable table(c.match);
        const CourseRecord *found = table.Find(c.name);
        if (c.rating < 0) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(CourseRating(*found), c.rating) << c.name;
        EXPECT_EQ(CoursePar(*found, 1), c.par1) << c.name;
        EXPECT_EQ(CoursePar(*found, 18), c.par1) << c.name;
    }
}

TEST_F(CourseFile, MissingFileFindsNothing)
{
    CourseTable table(CourseTable::Match::First);
    EXPECT_EQ(table.Find("Lakeside"), nullptr);
}

// A course name longer than a round's field is stored cut in its rounds; the
// round still finds its course.
TEST_F(CourseFile, RoundsFindTheirCourseByTheCutName)
{
    const std::string longName = "Lakeside Links Golf and Country Club"; // 36 characters
    CourseRecord course = MakeCourse(longName, "72", "444444444444444444");
    CourseRecord shortOne = MakeCourse("Hilltop", "68");
    WriteFile(COURSE_FILE, Bytes(&course, 88) + Bytes(&shortOne, 88));

    CourseTable table(CourseTable::Match::First);
    RoundRecord onLong = MakeRound("95/06/14", "A Golfer", "", "4");
    PutRoundCourse(onLong, longName.c_str());
    RoundRecord onShort = MakeRound("95/06/14", "A Golfer", "Hilltop", "4");
    RoundRecord onNone = MakeRound("95/06/14", "A Golfer", "Seaside", "4");

    const CourseRecord *found = table.FindForRound(onLong);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(FieldText(found->name, sizeof found->name), longName);
    found = table.FindForRound(onShort);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(CourseRating(*found), 68);
    EXPECT_EQ(table.FindForRound(onNone), nullptr);
}

TEST(CourseValues, AreReadWithinTheirFields)
{
    CourseRecord course;
    std::memset(&course, '9', sizeof course); // no terminator anywhere
    std::memcpy(course.rating, "7", 1);       // "799": the width stops it
    EXPECT_EQ(CourseRating(course), 799);
    EXPECT_EQ(CoursePar(course, 18), 99);
    course.par[17][1] = '\0';
    EXPECT_EQ(CoursePar(course, 18), 9);
    EXPECT_EQ(CoursePar(course, 0), 0);
    EXPECT_EQ(CoursePar(course, 19), 0);
}

// The register rewrites write kept records in normal form: each field up to
// its terminator, the rest zero, whatever stood behind the terminator.
TEST(CopyRules, WriteRegisterRecordsInNormalForm)
{
    GolferRecord golfer;
    std::memset(&golfer, 'x', sizeof golfer);
    std::memcpy(golfer.name, "John Smith", 11);
    GolferRecord golferOut{};
    CopyGolferRecord(&golfer, &golferOut);
    EXPECT_EQ(Bytes(&golferOut, 35), "John Smith" + std::string(25, '\0'));

    GolferRecord full;
    std::memset(&full, 'y', sizeof full); // 35 characters, no terminator
    GolferRecord fullOut{};
    CopyGolferRecord(&full, &fullOut);
    EXPECT_EQ(Bytes(&fullOut, 35), std::string(35, 'y'));

    CourseRecord course;
    std::memset(&course, 'z', sizeof course);
    std::memcpy(course.name, "Lakeside", 9);
    std::memcpy(course.rating, "72", 3);
    std::memcpy(course.slope, "1", 2);  // "1", then junk after the terminator
    std::memcpy(course.par[0], "4", 2); // the other pars are full: "zz"
    CourseRecord courseOut{};
    CopyCourseRecord(&course, &courseOut);
    std::string expected = "Lakeside" + std::string(32, '\0') + "72" + std::string(1, '\0') + "1" +
                           std::string(3, '\0') + "zzzzz" + "4" + std::string(1, '\0');
    for (int h = 2; h <= 18; ++h)
        expected += "zz";
    EXPECT_EQ(Bytes(&courseOut, 88), expected);
}

} // namespace

namespace
{

class RecordReading : public testsupport::InTempDir
{
};

// Files of every length around the reader's block sizes (a small first block,
// then about a mebibyte): each record comes once, in order, and a partial last
// record comes whole with a zero tail.
TEST_F(RecordReading, EveryRecordComesOnceInOrderWhateverTheLength)
{
    struct Case {
        unsigned recordSize;
        std::size_t bytes;
    } cases[] = {
        {133, 0},
        {133, 50},
        {133, 133},
        {133, 492 * 133},         // exactly the first block
        {133, 492 * 133 + 1},     // one byte into the second
        {133, 493 * 133 + 70},    // a whole record and a part after it
        {133, 20000 * 133 + 132}, // several full blocks and a partial record
        {88, 745 * 88},           // the first block of courses, full
        {88, 12000 * 88 + 87},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("record size " + std::to_string(c.recordSize) + ", " + std::to_string(c.bytes) +
                     " bytes");
        std::string file(c.bytes, '\0');
        for (std::size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<char>(1 + (i * 7 + i / 251) % 250); // never 0, never periodic in a record
        WriteFile("DATA.DAT", file);

        std::string seen;
        std::size_t records = 0;
        ReadRecords("DATA.DAT", c.recordSize, [&](const void *record) {
            seen.append(static_cast<const char *>(record), c.recordSize);
            ++records;
        });
        const std::size_t expectedRecords = (c.bytes + c.recordSize - 1) / c.recordSize;
        EXPECT_EQ(records, expectedRecords);
        std::string expected = file;
        expected.resize(expectedRecords * c.recordSize, '\0');
        EXPECT_TRUE(seen == expected) << "the records differ from the file's bytes";
    }
}

TEST_F(RecordReading, AMissingFileHasNoRecords)
{
    int records = 0;
    const ReadStatus status = ReadRecords("NONE.DAT", 133, [&](const void *) { ++records; });
    EXPECT_EQ(records, 0);
    EXPECT_EQ(status.rc, NO_ERROR);
    EXPECT_FALSE(status.Failed());
}

// The number of the nth call named `name` that reading DATA.DAT whole makes.
unsigned long NthReadingCall(const char *name, int nth)
{
    syscall_faults::StartCounting();
    (void)ReadRecords("DATA.DAT", 133, [](const void *) {});
    unsigned long found = 0;
    for (unsigned long call = 1; call <= syscall_faults::Calls() && found == 0; ++call)
        if (std::string(syscall_faults::NameOfCall(call)) == name && --nth == 0)
            found = call;
    syscall_faults::Clear();
    return found;
}

// A file that is there but cannot be opened, or read to its end, is no empty
// file: the reader says which file and why, and hands over nothing more.
TEST_F(RecordReading, AFileThatCannotBeReadWholeSaysWhy)
{
    enum class Breakage { OpenRefused, InUse, ReadFails, Directory };
    struct Case {
        const char *what;
        Breakage breakage;
        APIRET rc;
    } cases[] = {
        {"access denied", Breakage::OpenRefused, ERROR_ACCESS_DENIED},
#ifndef _WIN32 // Windows waits for a file in use and opens it the next time
        {"in use", Breakage::InUse, ERROR_SHARING_VIOLATION},
#endif
        {"read fails in the second block", Breakage::ReadFails, ERROR_READ_FAULT},
        {"a directory", Breakage::Directory, ERROR_NOT_REGULAR_FILE},
    };
    // Three blocks of rounds and a bit.
    const std::string file(2000 * 133 + 20, 'r');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("DATA.DAT");
        if (c.breakage == Breakage::Directory) {
            std::filesystem::create_directory("DATA.DAT");
        } else {
            WriteFile("DATA.DAT", file);
            if (c.breakage == Breakage::ReadFails)
                syscall_faults::FailAt(NthReadingCall("read", 2), EIO);
            else
                syscall_faults::FailAt(NthReadingCall("open", 1),
                                       c.breakage == Breakage::InUse ? EAGAIN : EACCES);
        }
        std::size_t records = 0;
        const ReadStatus status = ReadRecords("DATA.DAT", 133, [&](const void *) { ++records; });
        syscall_faults::Clear();
        EXPECT_EQ(status.rc, c.rc) << DosErrorText(status.rc);
        EXPECT_STREQ(status.fileName, "DATA.DAT");
        EXPECT_LT(records, 2001u);
        if (c.breakage != Breakage::ReadFails) {
            EXPECT_EQ(records, 0u);
        }
    }
    std::filesystem::remove_all("DATA.DAT");
}

} // namespace
