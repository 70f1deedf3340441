// The record readers over arbitrary files: every record is the file's
// bytes with a zero tail, nothing more and nothing less, and the course
// table finds exactly the records the file holds.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "records/records.h"
#include "records/roundrecord.h"

namespace fuzzing
{

namespace
{

// The records a reader must hand over: the file cut in `size` bytes, the
// last one zero-padded.
std::vector<std::string> Expected(const std::string &file, std::size_t size)
{
    std::vector<std::string> records;
    // An empty file gives no records, and a short tail still counts as one: with 133-byte records,
    // a 140-byte file gives two, the second holding 7 file bytes and 126 zeros.
    for (std::size_t at = 0; at < file.size(); at += size) {
        records.push_back(file.substr(at, size));
        records.back().resize(size, '\0');
    }
    return records;
}

std::vector<std::string> Read(const char *name, std::size_t size)
{
    std::vector<std::string> records;
    // The explicit length keeps NUL bytes inside a record, so the comparison covers its full
    // width, padding included.
    ReadRecords(name, static_cast<ULONG>(size),
                [&](const void *record) { records.emplace_back(static_cast<const char *>(record), size); });
    return records;
}

} // namespace

const char *FuzzRecordReaders(const std::uint8_t *data, std::size_t size)
{
    // Split always yields three parts, so all three files are replaced on each run and none keeps
    // bytes from the previous input.
    std::vector<std::string> files = Split(data, size, 3);
    Lay(ROUNDS_FILE, files[0]);
    Lay(COURSE_FILE, files[1]);
    Lay(GOLFER_FILE, files[2]);

    std::vector<std::string> rounds;
    // The raw bytes are kept, not the fields, both for the exact comparison below and for the
    // course lookups at the end.
    ReadRounds([&](const RoundRecord &round) {
        rounds.emplace_back(reinterpret_cast<const char *>(&round), sizeof round);
    });
    if (rounds != Expected(files[0], sizeof(RoundRecord)))
        return "ReadRounds did not hand over the file's records";
    if (Read(COURSE_FILE, sizeof(CourseRecord)) != Expected(files[1], sizeof(CourseRecord)))
        return "ReadRecords did not hand over COURSE.DAT's records";
    if (Read(GOLFER_FILE, sizeof(GolferRecord)) != Expected(files[2], sizeof(GolferRecord)))
        return "ReadRecords did not hand over GOLFER.DAT's records";

    const std::vector<std::string> courses = Expected(files[1], sizeof(CourseRecord));
    for (CourseTable::Match match : {CourseTable::Match::First, CourseTable::Match::Last}) {
        CourseTable table(match);
        for (const std::string &bytes : courses) {
            CourseRecord course;
            // Expected padded each string to the full record size, so this copy never reads past
            // its end.
            std::memcpy(&course, bytes.data(), sizeof course);
            std::string name = FieldText(course.name, sizeof course.name);
            const CourseRecord *found = table.Find(name.c_str());
            // Only names are compared, since several records may share one and the table may
            // return another of them. A record with an empty name must be found too.
            if (!found || FieldText(found->name, sizeof found->name) != name)
                return "CourseTable did not find a course COURSE.DAT holds";
        }
        for (const std::string &bytes : rounds) {
            RoundRecord round;
            std::memcpy(&round, bytes.data(), sizeof round);
            const CourseRecord *found = table.FindForRound(round);
            // Finding nothing is accepted here, as a round may name a course that COURSE.DAT
            // lacks; only a course of another name fails.
            if (found && !RoundCourseIs(round, FieldText(found->name, sizeof found->name).c_str()))
                return "CourseTable gave a round a course of another name";
        }
    }
    return nullptr;
}

} // namespace fuzzing
