// The golfer and course registers GOLFER.DAT and COURSE.DAT: fixed-size
// records of NUL-terminated, NUL-filled text fields.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system/dos.h"

struct RoundRecord;

struct GolferRecord {
    char name[35]; // first name, one blank, last name; no terminator at 35 characters
};
static_assert(sizeof(GolferRecord) == 35, "a golfer record is 35 bytes on disk");

struct CourseRecord {
    char name[40];
    char rating[3];
    char slope[4];
    char length[5];
    char par[18][2]; // hole h at par[h-1]
};
static_assert(sizeof(CourseRecord) == 88, "a course record is 88 bytes on disk");

inline constexpr char GOLFER_FILE[] = "GOLFER.DAT";
inline constexpr char COURSE_FILE[] = "COURSE.DAT";

// The leading decimal integer of a text field read within its width: blanks,
// an optional sign, digits; 0 when there are none.
int FieldValue(const char *field, std::size_t width);
// The text of a field, up to its terminator and never beyond its width.
std::string FieldText(const char *field, std::size_t width);

int CourseRating(const CourseRecord &course);
int CoursePar(const CourseRecord &course, int hole); // 1 <= hole <= 18

// The copy rules of the register rewrites, "normal form": into a record the
// caller cleared to zero, each field copied up to its terminator and within
// its width.
void CopyGolferRecord(const void *in, void *out);
void CopyCourseRecord(const void *in, void *out);

// Appends one record to a data file (created if missing), on a record
// boundary: a partial last record is first completed with zero bytes.
// Returns NO_ERROR when the whole record was written and flushed to the
// disk, with the folder's entry of a file it made; otherwise the file keeps
// its previous length and the result says why.
APIRET AppendRecord(const char *fileName, const void *record, ULONG size);

// What reading a data file came to. A file that does not exist has no
// records and reads whole; a file that exists but could not be opened (in
// use by another program, access denied, not a regular file) or read to its
// end (an input/output error part-way) did not, and the records handed over
// before the failure are not the file's: whoever read them shows none of
// them, tells the user (ShowReadError, state/dialogs.h) and stops.
struct ReadStatus {
    APIRET rc = NO_ERROR;      // NO_ERROR: the file was read whole, or is missing
    const char *fileName = ""; // the file read, as the reader was given its name
    bool Failed() const { return rc != NO_ERROR; }
};

// Hands every record of a register file to step, in file order, each read
// into an area cleared to zero (a partial last record has a zero tail).
// Returns whether the file was read whole (see ReadStatus).
ReadStatus ReadRecords(const char *fileName, ULONG size, const std::function<void(const void *)> &step);

// A register or log file read a block at a time (up to 256 KiB of whole
// records), for scans of a whole log that cannot afford a call per record.
// A missing file has no records. A file that cannot be opened, or a read
// that fails, ends the scan, and Status says so.
class RecordBlocks
{
  public:
    // fileName must outlive the reader and its status (the data files'
    // names are constants).
    RecordBlocks(const char *fileName, ULONG size);
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks &) = delete;
    RecordBlocks &operator=(const RecordBlocks &) = delete;
    // The next records, `count` of them one after the other; null at the
    // end; valid until the next call. A partial last record comes whole,
    // with a zero tail.
    const unsigned char *Next(std::size_t &count);
    // Whether the records handed over so far are all of the file's: a
    // failure once it has happened, NO_ERROR before it and for a missing
    // file. After Next returned null: whether the file was read whole.
    ReadStatus Status() const { return {rc_, fileName_}; }

  private:
    HFILE file_ = NULLHANDLE;
    const char *fileName_;
    APIRET rc_ = NO_ERROR;
    ULONG size_;
    bool atEnd_ = false;
    // Not zeroed: only the bytes read are handed over. The first block is
    // small, so a short file costs a short buffer; once a block comes back
    // full, the next ones take up to 256 KiB. A larger block would no longer
    // stay in the processor's cache between its read and its scan: a
    // mebibyte made the statistics scan of a long log an eighth slower.
    static constexpr std::size_t FIRST_BLOCK_BYTES = 64 * 1024;
    static constexpr std::size_t BLOCK_BYTES = 256 * 1024;
    void Resize(std::size_t bytes);
    std::unique_ptr<unsigned char[]> block_;
    std::size_t blockSize_ = 0;
    bool readWhole_ = false; // the last read filled the block
    std::vector<unsigned char> tail_, lastTail_;
};

// COURSE.DAT read once into a table by name: the last or the first record
// of a name counts. The program itself finds courses through CourseIndex
// (records/courseindex.h); this plain table is what the tests and the
// fuzzers check the course lookups of the reports and the statistics
// against, so it stays simple rather than fast.
class CourseTable
{
  public:
    enum class Match { First, Last };
    explicit CourseTable(Match match);
    // Whether COURSE.DAT was read whole; the table is empty when it was not.
    ReadStatus Status() const { return status_; }
    // The course record named exactly `name` (byte for byte), or null.
    // The name is read up to its terminator, at most 40 bytes.
    const CourseRecord *Find(const char *name) const;
    // The course a round was played on: the record whose name, cut to the
    // 29 characters of a round's course field, equals the round's course
    // (RoundCourseIs). Use this for rounds: a longer course name is stored
    // cut in its rounds and would not be found by Find.
    const CourseRecord *FindForRound(const RoundRecord &round) const;

  private:
    ReadStatus status_;
    std::vector<CourseRecord> records_; // every record, in file order
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::size_t> byRoundName_; // by the name cut to a round's field
};
