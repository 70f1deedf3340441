// The register files GOLFER.DAT and COURSE.DAT and the helpers every data
// file shares: reading a text field within its width, taking its leading
// number, appending one record safely and reading all records in order.
//
// A field is read up to its terminator and never beyond its width, so a
// field filled to the brim (no terminator) is still read safely. An append
// remembers the file's length before it writes; a write or flush that fails
// or stops short cuts the file back to that length, so no partial record is
// left, and an append reports success exactly when the record is stored
// (with the name of a file it made). It writes on a record boundary: a
// partial last record is first completed with the zero bytes the readers
// already show in its place, never cut away. A reader tells a missing file
// (no records) from one that is there but cannot be opened or read to its
// end, which its status reports.
#include "records/records.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "records/roundrecord.h"

namespace
{

bool IsBlank(char c)
{
    // The white space of the C locale, spelt out so that no locale changes it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the name a round's course field can hold (30 bytes with the
// terminator); course names are cut to it wherever they meet a round.
constexpr std::size_t ROUND_COURSE_CHARS = sizeof(RoundRecord::course) - 1;

} // namespace

int FieldValue(const char *field, std::size_t width)
{
    if (!field)
        return 0;
    // The usual field, a hole's score or par: one digit and its terminator.
    // Reports and lists read eighteen or more of them a round.
    if (width >= 2 && field[0] >= '0' && field[0] <= '9' && field[1] == '\0')
        return field[0] - '0';
    std::size_t i = 0;
    while (i < width && field[i] != '\0' && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < width && field[i] >= '0' && field[i] <= '9') {
        // Fields are a few bytes wide; the cap only keeps a strange caller safe.
        if (value < INT_MAX)
            value = value * 10 + (field[i] - '0');
        ++i;
    }
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

std::string FieldText(const char *field, std::size_t width)
{
    if (!field)
        return {};
    return std::string(field, strnlen(field, width));
}

int CourseRating(const CourseRecord &course)
{
    return FieldValue(course.rating, sizeof course.rating);
}

int CoursePar(const CourseRecord &course, int hole)
{
    if (hole < 1 || hole > 18)
        return 0;
    return FieldValue(course.par[hole - 1], sizeof course.par[0]);
}

void CopyGolferRecord(const void *in, void *out)
{
    const auto *from = static_cast<const GolferRecord *>(in);
    auto *to = static_cast<GolferRecord *>(out);
    std::memcpy(to->name, from->name, strnlen(from->name, sizeof from->name));
}

void CopyCourseRecord(const void *in, void *out)
{
    const auto *from = static_cast<const CourseRecord *>(in);
    auto *to = static_cast<CourseRecord *>(out);
    auto field = [](char *dst, const char *src, std::size_t width) {
        std::memcpy(dst, src, strnlen(src, width));
    };
    field(to->name, from->name, sizeof from->name);
    field(to->rating, from->rating, sizeof from->rating);
    field(to->slope, from->slope, sizeof from->slope);
    field(to->length, from->length, sizeof from->length);
    for (int h = 0; h < 18; ++h)
        field(to->par[h], from->par[h], sizeof from->par[h]);
}

APIRET AppendRecord(const char *fileName, const void *record, ULONG size)
{
    if (size == 0)
        return ERROR_INVALID_PARAMETER;
    HFILE file = NULLHANDLE;
    ULONG action = 0;
    APIRET rc = DosOpen(fileName, &file, &action, 0, FILE_NORMAL,
                        OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                        OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
    if (rc != NO_ERROR)
        return rc;
    // 64 bits: a log may be longer than 4 GiB, and the length to go back to
    // must be exact.
    LONGLONG oldLength = 0;
    rc = DosSetFilePtrL(file, 0, FILE_END, &oldLength);
    if (rc != NO_ERROR) {
        DosClose(file);
        return rc;
    }
    // A partial last record (a write cut short by a power cut, a cut copy)
    // is completed with zero bytes first, exactly as the readers show it,
    // so that the new record starts on a record boundary: written at an
    // unaligned end, it and every record after it would read shifted.
    const ULONG pad = static_cast<ULONG>((size - static_cast<unsigned long long>(oldLength) % size) % size);
    std::vector<unsigned char> bytes(pad + static_cast<std::size_t>(size), 0);
    std::memcpy(bytes.data() + pad, record, size);
    const ULONG total = static_cast<ULONG>(bytes.size());
    ULONG written = 0;
    rc = DosWrite(file, bytes.data(), total, &written);
    if (rc == NO_ERROR && written != total)
        rc = ERROR_FILE_NOT_COMPLETE;
    // Flushed before it counts as stored: an error that would only surface
    // later (at the close, or never) surfaces here, while the record can
    // still be taken back.
    if (rc == NO_ERROR)
        rc = DosResetBuffer(file);
    // A file's flush does not make its name durable: the folder of a new
    // file is flushed too. An empty file found here may be one whose name
    // never reached the disk (made by an append that then failed, or cut
    // short by a power cut), so its folder is flushed as well.
    if (rc == NO_ERROR && (action == FILE_CREATED || oldLength == 0))
        rc = DosSyncDirectory();
    if (rc != NO_ERROR) {
        // Take back whatever part of the record reached the file; the lock is
        // still ours, so nobody has appended behind it.
        DosSetFileSizeL(file, oldLength);
        DosClose(file);
        return rc;
    }
    // The record is on the disk; what the close says no longer changes that.
    DosClose(file);
    return NO_ERROR;
}

RecordBlocks::RecordBlocks(const char *fileName, ULONG size) : fileName_(fileName), size_(size)
{
    ULONG action = 0;
    atEnd_ = true;
    if (size == 0)
        return;
    const APIRET rc = DosOpen(fileName, &file_, &action, 0, FILE_NORMAL,
                              OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                              OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr);
    if (rc != NO_ERROR) {
        file_ = NULLHANDLE;
        // Only a file that is not there has no records; one that is there
        // but cannot be opened is not empty.
        if (rc != ERROR_FILE_NOT_FOUND)
            rc_ = rc;
        return;
    }
    atEnd_ = false;
    Resize(FIRST_BLOCK_BYTES);
}

void RecordBlocks::Resize(std::size_t bytes)
{
    blockSize_ = std::max<std::size_t>(1, bytes / size_) * size_;
    block_.reset(new unsigned char[blockSize_]);
}

RecordBlocks::~RecordBlocks()
{
    if (file_ != NULLHANDLE)
        DosClose(file_);
}

const unsigned char *RecordBlocks::Next(std::size_t &count)
{
    count = 0;
    if (!tail_.empty()) {
        // The partial last record, handed over after the whole ones before it.
        count = 1;
        lastTail_.swap(tail_);
        tail_.clear();
        return lastTail_.data();
    }
    if (atEnd_)
        return nullptr;
    if (readWhole_ && blockSize_ < BLOCK_BYTES)
        Resize(BLOCK_BYTES);
    std::size_t filled = 0;
    while (filled < blockSize_) {
        ULONG got = 0;
        const APIRET rc =
            DosRead(file_, block_.get() + filled, static_cast<ULONG>(blockSize_ - filled), &got);
        if (rc != NO_ERROR) {
            // The rest of the file is out of reach: nothing more is handed
            // over, not even what this block holds, and the scan is over.
            rc_ = rc;
            atEnd_ = true;
            return nullptr;
        }
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        filled += got;
    }
    readWhole_ = filled == blockSize_;
    std::size_t whole = filled / size_ * size_;
    if (filled > whole) {
        tail_.assign(size_, 0);
        std::memcpy(tail_.data(), block_.get() + whole, filled - whole);
    }
    if (whole == 0)
        return Next(count);
    count = whole / size_;
    return block_.get();
}

ReadStatus ReadRecords(const char *fileName, ULONG size, const std::function<void(const void *)> &step)
{
    RecordBlocks blocks(fileName, size);
    std::size_t count = 0;
    while (const unsigned char *records = blocks.Next(count))
        for (std::size_t i = 0; i < count; ++i)
            step(records + i * size);
    return blocks.Status();
}

CourseTable::CourseTable(Match match)
{
    status_ = ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *p) {
        CourseRecord course;
        std::memcpy(&course, p, sizeof course);
        std::size_t index = records_.size();
        records_.push_back(course);
        std::string name = FieldText(course.name, sizeof course.name);
        // Rounds hold the name cut to their course field; they are matched by that.
        std::string cut = name.substr(0, ROUND_COURSE_CHARS);
        if (match == Match::Last) {
            byName_[name] = index;
            byRoundName_[cut] = index;
        } else {
            byName_.try_emplace(name, index);
            byRoundName_.try_emplace(cut, index);
        }
    });
    if (status_.Failed()) {
        records_.clear();
        byName_.clear();
        byRoundName_.clear();
    }
}

const CourseRecord *CourseTable::Find(const char *name) const
{
    if (!name)
        return nullptr;
    auto it = byName_.find(FieldText(name, sizeof(CourseRecord::name)));
    return it == byName_.end() ? nullptr : &records_[it->second];
}

const CourseRecord *CourseTable::FindForRound(const RoundRecord &round) const
{
    auto it = byRoundName_.find(FieldText(round.course, sizeof round.course));
    return it == byRoundName_.end() ? nullptr : &records_[it->second];
}
