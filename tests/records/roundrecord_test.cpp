// Round records: hole values, totals, the round line, the name cut, and
// reading and appending ROUNDS.DAT.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "records/roundrecord.h"
#include "tests/records/fixtures.h"
#include "tests/support/tempdir.h"

using namespace recordfixtures;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

struct CellCase {
    const char *label;
    char cell[3]; // the three bytes of the cell, terminator or not
    int value;
};

const CellCase kCells[] = {
    {"empty", {0, 0, 0}, 0},
    {"blanks only, no terminator", {' ', ' ', ' '}, 0},
    {"plus five", {'+', '5', 0}, 5},
    {"minus three", {'-', '3', 0}, -3},
    {"non-digit", {'x', 0, 0}, 0},
    {"zero", {'0', 0, 0}, 0},
    {"blank then seven", {' ', '7', 0}, 7},
    {"tab then nine", {'\t', '9', 0}, 9},
    {"no terminator", {'1', '2', '3'}, 123},
    {"digits behind the terminator", {'7', 0, '9'}, 7},
    {"digit after a letter", {'1', 'x', '2'}, 1},
    {"sign then blank", {'-', ' ', '3'}, 0},
    {"sign alone", {'+', 0, 0}, 0},
};

// Every hole is tried with its neighbours (and the reserved bytes behind
// hole 18) full of digits without terminators, so a read beyond the cell
// would change the value.
TEST(HoleValue, ReadsTheLeadingNumberWithinTheCell)
{
    for (const CellCase &c : kCells) {
        for (int hole : {1, 9, 18}) {
            RoundRecord round;
            std::memset(&round, '8', sizeof round);
            std::memcpy(round.score[hole - 1], c.cell, 3);
            EXPECT_EQ(HoleValue(round, hole), c.value) << c.label << ", hole " << hole;
        }
    }
}

TEST(RoundTotal, SumsTheHoleValuesAsSixteenBitUnsigned)
{
    struct Case {
        const char *label;
        std::string scores;
        unsigned short total;
    } cases[] = {
        {"all nines", std::string(18, '9'), 162},
        {"front nine only", "453445344         ", 36},
        {"no scores", std::string(18, ' '), 0},
        {"letters count 0", "4x4x4x4x4x4x4x4x4x", 36},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundTotal(MakeRound("95/06/14", "A", "B", c.scores)), c.total) << c.label;

    RoundRecord wide = MakeRound("", "A", "B", "");
    for (auto &cell : wide.score)
        std::memcpy(cell, "999", 3);
    EXPECT_EQ(RoundTotal(wide), 17982);

    // A negative cell wraps around: the total is unsigned 16-bit.
    RoundRecord negative = MakeRound("", "A", "B", "");
    std::memcpy(negative.score[4], "-1", 2);
    EXPECT_EQ(RoundTotal(negative), 65535);
}

TEST(FormatRoundLine, BuildsTheWholeLine)
{
    struct Case {
        const char *label;
        RoundRecord round;
        std::string line;
    } cases[] = {
        {"the example round", MakeRound("95/06/14", "A Golfer", "Lakeside", "453445344543454345"),
         "95/06/14 -  4  5  3  4  4  5  3  4  4  5  4  3  4  5  4  3  4  5 =  73 - A Golfer             - "
         "Lakeside            "},
        {"back nine empty", MakeRound("95/06/14", "A Golfer", "Lakeside", "453445344"),
         "95/06/14 -  4  5  3  4  4  5  3  4  4  0  0  0  0  0  0  0  0  0 =  36 - A Golfer             - "
         "Lakeside            "},
        {"short date", MakeRound("6/1", "A Golfer", "Lakeside", "453445344543454345"),
         "  6/1 -  4  5  3  4  4  5  3  4  4  5  4  3  4  5  4  3  4  5 =  73 - A Golfer             - "
         "Lakeside            "},
        {"25-character golfer",
         MakeRound("95/06/14", "Bartholomew Featherstonex", "Lakeside", "453445344543454345"),
         "95/06/14 -  4  5  3  4  4  5  3  4  4  5  4  3  4  5  4  3  4  5 =  73 - Bartholomew Featherstonex "
         "- "
         "Lakeside            "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatRoundLine(c.round), c.line) << c.label;
    EXPECT_EQ(FormatRoundLine(cases[0].round).size(), 116u);
    EXPECT_EQ(FormatRoundLine(cases[3].round).size(), 121u);
}

// Every byte set: no field has a terminator, and a reader running past a
// field would pick up the next field's letter. Each cell holds `cell`.
RoundRecord RoundToTheBrim(const char *cell)
{
    using namespace recordbytes;
    return As<RoundRecord>(
        RoundBytes({Brim(ROUND_GOLFER, 'G'), Brim(ROUND_COURSE, 'C'), Brim(ROUND_DATE, 'D'), "",
                    std::vector<std::string>(HOLES, std::string(cell, 3)), Brim(ROUND_RESERVED, 'R')}));
}

TEST(FormatRoundLine, ReadsFieldsWithoutTerminatorToTheirWidthOnly)
{
    const RoundRecord round = RoundToTheBrim("123");

    std::string holes = "123";
    for (int h = 2; h <= 18; ++h)
        holes += "123";
    std::string expected = std::string(10, 'D') + " - " + holes + " = 2214 - " + std::string(35, 'G') +
                           " - " + std::string(30, 'C');
    EXPECT_EQ(FormatRoundLine(round), expected);
}

TEST(FormatRoundLine, TheLongestLineTakesRoundLineMaxAndNotAByteMore)
{
    // Every field to the brim, every cell "-99": a 10-character date, holes
    // of three columns and a total that wraps to five digits.
    const RoundRecord round = RoundToTheBrim("-99");

    std::vector<char> out(ROUND_LINE_MAX + 16, '#');
    const std::size_t length = FormatRoundLineInto(round, out.data());
    EXPECT_EQ(length, ROUND_LINE_MAX);
    EXPECT_EQ(std::string(out.data(), length), FormatRoundLine(round));
    EXPECT_EQ(std::string(out.begin() + static_cast<std::ptrdiff_t>(length), out.end()),
              std::string(16, '#'));
}

TEST(RoundNames, AreCutToTheFieldAndMatchedByTheSameCut)
{
    const std::string golfer35 = "Maximiliano Wolfeschlegelsteinhaus";      // 34
    const std::string golfer = golfer35 + "n";                              // 35
    const std::string course39 = "The Royal and Ancient Links of Somewher"; // 39
    ASSERT_EQ(golfer.size(), 35u);
    ASSERT_EQ(course39.size(), 39u);

    RoundRecord round = MakeRound("95/06/14", "", "", "4");
    PutRoundGolfer(round, golfer.c_str());
    PutRoundCourse(round, course39.c_str());

    EXPECT_EQ(Bytes(round.golfer, sizeof round.golfer), golfer.substr(0, 34) + '\0');
    EXPECT_EQ(Bytes(round.course, sizeof round.course), course39.substr(0, 29) + '\0');
    EXPECT_EQ(FieldText(round.date, sizeof round.date), "95/06/14") << "a name spilled into the date";

    struct Case {
        bool golferField;
        std::string name;
        bool matches;
    } cases[] = {
        {true, golfer, true},
        {true, golfer.substr(0, 34), true},
        {true, golfer.substr(0, 33), false},
        {true, golfer.substr(0, 33) + "X", false},
        {false, course39, true},
        {false, course39.substr(0, 29), true},
        {false, course39.substr(0, 28), false},
        {false, "the Royal and Ancient Links of Somewher", false},
    };
    for (const Case &c : cases) {
        bool is = c.golferField ? RoundGolferIs(round, c.name.c_str()) : RoundCourseIs(round, c.name.c_str());
        EXPECT_EQ(is, c.matches) << (c.golferField ? "golfer " : "course ") << c.name;
    }

    RoundRecord smith = MakeRound("95/06/14", "", "", "4");
    PutRoundGolfer(smith, "John Smith");
    EXPECT_EQ(Bytes(smith.golfer, sizeof smith.golfer), "John Smith" + std::string(25, '\0'));
    EXPECT_TRUE(RoundGolferIs(smith, "John Smith"));
    EXPECT_FALSE(RoundGolferIs(smith, "John Smithson"));
    EXPECT_FALSE(RoundGolferIs(smith, "john smith"));
    EXPECT_FALSE(RoundGolferIs(smith, "John Smith "));
}

class RoundsFile : public testsupport::InTempDir
{
  protected:
    void TearDown() override { syscall_faults::Clear(); }

    static std::vector<std::string> ReadAll()
    {
        std::vector<std::string> records;
        ReadRounds([&](const RoundRecord &round) { records.push_back(Bytes(round)); });
        return records;
    }
};

TEST_F(RoundsFile, ReadsWholeRecordsAndAZeroPaddedTail)
{
    std::string a = Bytes(MakeRound("95/06/14", "A Golfer", "Lakeside", "453445344543454345"));
    std::string b = Bytes(MakeRound("95/06/15", "B Golfer", "Hilltop", "444444444444444444"));
    std::string c = Bytes(MakeRound("95/06/16", "C Golfer", "Seaside", "555555555555555555"));
    struct Case {
        const char *label;
        const char *file; // null: no file
        std::string bytes;
        std::vector<std::string> records;
    } cases[] = {
        {"missing", nullptr, "", {}},
        {"empty", "", "", {}},
        {"three whole", "x", a + b + c, {a, b, c}},
        {"two and a part",
         "x",
         a + b + c.substr(0, 80),
         {a, b, recordbytes::Whole(c.substr(0, 80), recordbytes::ROUND_SIZE)}},
        {"one byte", "x", a.substr(0, 1), {recordbytes::Whole(a.substr(0, 1), recordbytes::ROUND_SIZE)}},
    };
    for (const Case &k : cases) {
        std::remove(ROUNDS_FILE);
        if (k.file)
            WriteFile(ROUNDS_FILE, k.bytes);
        EXPECT_EQ(ReadAll(), k.records) << k.label;
    }
}

// Makes every call of an append from `before` (no file when !file) fail in
// turn, with each fault an append can meet.
void AppendFailures(const std::string &label, bool file, const std::string &before, const std::string &after,
                    int flushes, const RoundRecord &added)
{
    auto lay = [&] {
        std::remove(ROUNDS_FILE);
        if (file)
            WriteFile(ROUNDS_FILE, before);
    };
    lay();
    syscall_faults::StartCounting();
    ASSERT_EQ(AppendRound(added), NO_ERROR) << label;
    unsigned long calls = syscall_faults::Calls();
    int flushed = 0;
    for (unsigned long i = 1; i <= calls; ++i)
        flushed += std::string(syscall_faults::NameOfCall(i)) == "fsync";
    syscall_faults::Clear();
    ASSERT_GT(calls, 0u);
    EXPECT_EQ(ReadFile(ROUNDS_FILE), after) << label;
    EXPECT_EQ(flushed, flushes) << label << ": an append counts as stored only once it is on the disk";

    struct Fault {
        const char *label;
        int err;
        syscall_faults::Fault kind;
    } faults[] = {
        {"EIO", EIO, syscall_faults::Fault::Error},
        {"ENOSPC", ENOSPC, syscall_faults::Fault::Error},
        {"short write", ENOSPC, syscall_faults::Fault::ShortWrite},
    };
    int failures = 0;
    for (const Fault &f : faults) {
        for (unsigned long i = 1; i <= calls; ++i) {
            lay();
            syscall_faults::StartCounting();
            syscall_faults::FailAt(i, f.err, f.kind);
            APIRET rc = AppendRound(added);
            std::string call = syscall_faults::NameOfCall(i);
            syscall_faults::Clear();
            const std::string where =
                label + ": " + f.label + " at call " + std::to_string(i) + " (" + call + ")";
            std::string got = ReadFile(ROUNDS_FILE);
            if (rc == NO_ERROR) {
                EXPECT_EQ(got, after) << where;
            } else {
                ++failures;
                EXPECT_EQ(got, before) << where << " rc " << rc;
            }
            if (call == "write" || call == "fsync") {
                EXPECT_NE(rc, NO_ERROR) << where << " went unseen";
            }
        }
    }
    EXPECT_GT(failures, 0) << label;
}

TEST_F(RoundsFile, AppendCreatesTheFileAndAppendsBehindWhatIsThere)
{
    RoundRecord first = MakeRound("95/06/14", "A Golfer", "Lakeside", "453445344543454345");
    RoundRecord second = MakeRound("95/06/15", "B Golfer", "Hilltop", "444444444");
    ASSERT_EQ(AppendRound(first), NO_ERROR);
    EXPECT_EQ(ReadFile(ROUNDS_FILE), Bytes(first));

    // A file cut mid-record keeps its partial record, completed with the
    // zero bytes the readers show in its place; the new record starts on a
    // record boundary and reads back as itself, and so does the next one.
    const std::string cut = Bytes(second).substr(0, 40);
    const std::string partial = Bytes(first) + cut;
    WriteFile(ROUNDS_FILE, partial);
    const std::vector<std::string> shown = ReadAll();
    ASSERT_EQ(AppendRound(second), NO_ERROR);
    ASSERT_EQ(AppendRound(first), NO_ERROR);
    EXPECT_EQ(ReadFile(ROUNDS_FILE),
              partial + std::string(sizeof(RoundRecord) - cut.size(), '\0') + Bytes(second) + Bytes(first));
    std::vector<std::string> expected = shown;
    expected.push_back(Bytes(second));
    expected.push_back(Bytes(first));
    EXPECT_EQ(ReadAll(), expected);
}

// Every system call of an append is made to fail in turn, into a file cut
// mid-record and into a missing file (whose folder entry the append also
// flushes): the append either stores the whole record or reports an error
// and leaves the file exactly as it was (a missing one at most empty).
TEST_F(RoundsFile, AppendThatFailsLeavesTheFileAsItWas)
{
    const std::string record = Bytes(MakeRound("95/06/14", "A Golfer", "Lakeside", "453445344543454345"));
    const std::string cut = Bytes(MakeRound("95/06/15", "B Golfer", "Hilltop", "4")).substr(0, 70);
    RoundRecord added = MakeRound("95/06/16", "C Golfer", "Seaside", "555555555555555555");
    struct Start {
        const char *label;
        bool file;
        std::string before;
        std::string after;
        int flushes; // of the file, then of its folder
    } starts[] = {
        {"a file cut mid-record", true, record + cut,
         record + cut + std::string(sizeof(RoundRecord) - cut.size(), '\0') + Bytes(added), 1},
        {"no file", false, "", Bytes(added), 2},
    };
    for (const Start &start : starts)
        AppendFailures(start.label, start.file, start.before, start.after, start.flushes, added);
}

} // namespace

namespace
{

// The line printf makes of a record with terminated fields, as the line's
// definition reads.
std::string PrintfLine(const RoundRecord &round)
{
    int h[18];
    for (int hole = 1; hole <= 18; ++hole)
        h[hole - 1] = HoleValue(round, hole);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "%5s - %2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3d - %-20s - %-20s",
                  round.date, h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12],
                  h[13], h[14], h[15], h[16], h[17], RoundTotal(round), round.golfer, round.course);
    return buffer;
}

} // namespace

TEST(FormatRoundLine, MatchesPrintfOverVariedRounds)
{
    // Dates, names and cells of every length their fields take, with signs,
    // blanks and non-digits, from a fixed pseudo-random sequence.
    const char alphabet[] = "0123456789+- xA/\x81";
    unsigned state = 12345;
    auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    auto fill = [&](char *field, std::size_t width) {
        std::size_t length = next(static_cast<unsigned>(width)); // leaves room for the terminator
        for (std::size_t i = 0; i < length; ++i)
            field[i] = alphabet[next(sizeof alphabet - 1)];
    };
    for (int i = 0; i < 2000; ++i) {
        RoundRecord round{};
        fill(round.date, sizeof round.date);
        fill(round.golfer, sizeof round.golfer);
        fill(round.course, sizeof round.course);
        for (auto &cell : round.score)
            fill(cell, sizeof cell);
        ASSERT_EQ(FormatRoundLine(round), PrintfLine(round)) << "round " << i;
    }
}
