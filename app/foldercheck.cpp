// The check of a data folder. Each data file is looked at as the program
// would meet it (what the name holds, whether the program may write it),
// then read through the program's own record reader, a block at a time:
// the registers into hash sets of their names, the round log streamed once,
// each round's golfer and course looked up in those sets by the text of
// its fields. Nothing is written and nothing is locked, so the check runs
// beside a program that has the folder open.
//
// A finding is a line saying what is wrong and what the user can do; the
// counts come first, the findings after, and the last line sums up.
#include "app/foldercheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/clitext.h"
#include "app/commandline.h"
#include "platform/system/cp437.h"
#include "platform/system/dos.h"
#include "records/records.h"
#include "records/rewrite.h"
#include "records/roundrecord.h"

namespace
{

// How a user makes a file writable again, followed by its name.
#ifdef _WIN32
const char WRITABLE_HINT[] = "clear its read-only attribute: attrib -r ";
#else
const char WRITABLE_HINT[] = "chmod u+w ";
#endif

// Lists of names are cut to this many, the most frequent first.
constexpr std::size_t NAMES_SHOWN = 10;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The names of a register as a round's fields hold them, looked up once a
// round: an open-addressed table of the texts and their hashes, hashed a
// word at a time. A million look-ups in std::unordered_set took most of the
// check's time.
class NameSet
{
  public:
    void Add(std::string_view name)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        Place(std::string(name), Hash(name));
        ++count_;
    }
    bool Contains(std::string_view name) const
    {
        if (slots_.empty())
            return false;
        const std::uint64_t h = Hash(name);
        for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
            if (hashes_[at] == 0)
                return false;
            if (hashes_[at] == h && slots_[at] == name)
                return true;
        }
    }

  private:
    // Never 0, which marks an empty slot.
    static std::uint64_t Hash(std::string_view text)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull * (text.size() + 1);
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, text.size() - i);
        h = (h ^ w) * 0x94D049BB133111EBull;
        h ^= h >> 29;
        return h | 1;
    }
    void Place(std::string name, std::uint64_t h)
    {
        std::size_t at = h & mask_;
        while (hashes_[at] != 0) {
            if (hashes_[at] == h && slots_[at] == name) {
                --count_; // already there
                return;
            }
            at = (at + 1) & mask_;
        }
        hashes_[at] = h;
        slots_[at] = std::move(name);
    }
    void Grow()
    {
        std::vector<std::string> slots(std::max<std::size_t>(16, slots_.size() * 2));
        std::vector<std::uint64_t> hashes(slots.size(), 0);
        slots.swap(slots_);
        hashes.swap(hashes_);
        mask_ = slots_.size() - 1;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (hashes[i] != 0)
                Place(std::move(slots[i]), hashes[i]);
    }
    std::vector<std::string> slots_;
    std::vector<std::uint64_t> hashes_;
    std::size_t mask_ = 0, count_ = 0;
};
using NameCounts = std::unordered_map<std::string, long long, TextHash, std::equal_to<>>;

struct Report {
    std::vector<std::string> counts;
    std::vector<std::string> findings;
    bool unreadable = false;
};

std::string Quoted(std::string_view cp437)
{
    return "\"" + Cp437ToUtf8(cp437) + "\"";
}

std::string Number(long long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string Plural(long long n, const char *one, const char *many)
{
    return Number(n) + " " + (n == 1 ? one : many);
}

// One data file: its names, record size and the words for its records.
struct DataFile {
    const char *base; // GOLFER, COURSE, ROUNDS
    ULONG recordSize;
    const char *one, *many; // "golfer", "golfers"
    const char *adding;     // what an append to it is called in the menus
};
const DataFile GOLFERS = {"GOLFER", sizeof(GolferRecord), "golfer", "golfers", "Golfer, Add"};
const DataFile COURSES = {"COURSE", sizeof(CourseRecord), "course", "courses", "Course, Add"};
const DataFile ROUNDS = {"ROUNDS", sizeof(RoundRecord), "round", "rounds", "Rounds, Add"};

// What the name of a data file holds, as the program meets it. Returns true
// when its records can be read (it is a file, or a link to one).
bool LookAtDataFile(const DataFile &file, Report &report, LONGLONG *size)
{
    const std::string name = std::string(file.base) + ".DAT";
    *size = 0;
    ULONG kind = PATH_MISSING;
    APIRET rc = DosQueryPathKind(name.c_str(), &kind);
    if (rc != NO_ERROR) {
        report.findings.push_back(name + ": cannot be looked at: " + DosErrorText(rc) + ".");
        report.unreadable = true;
        return false;
    }
    if (kind == PATH_MISSING) {
        report.counts.push_back(name + ": not there (no " + file.many +
                                " yet; the first one added makes it)");
        return false;
    }
    if (kind == PATH_FOLDER || kind == PATH_OTHER) {
        report.findings.push_back(name + " is " +
                                  (kind == PATH_FOLDER ? "a folder" : "a pipe, device or socket") +
                                  ", not a file: Tallivar reports it and neither reads nor adds " +
                                  file.many + "; move it away (Tallivar then starts a new " + name + ").");
        return false;
    }
    FILESTATUS3L info{};
    rc = DosQueryPathInfo(name.c_str(), FIL_STANDARDL, &info, sizeof info);
    if (kind == PATH_LINK) {
        if (rc != NO_ERROR) {
            report.findings.push_back(name +
                                      " is a symbolic link to nothing there: Tallivar reports it when it "
                                      "reads or adds " +
                                      file.many + "; remove the link or restore its file.");
            return false;
        }
        report.findings.push_back(name + " is a symbolic link: Tallivar reads and adds through it, but a "
                                         "deletion puts a file of its own in the link's place, and the file "
                                         "it points to keeps the old records; put the file itself here.");
    }
    if (rc != NO_ERROR) {
        report.findings.push_back(name + ": cannot be looked at: " + DosErrorText(rc) + ".");
        report.unreadable = true;
        return false;
    }
    if (info.attrFile & 0x10) {
        report.findings.push_back(name + " leads to a folder, not a file: Tallivar neither reads nor adds " +
                                  file.many + "; move it away.");
        return false;
    }
    *size = info.cbFile;
    // The program's own test before it appends or rewrites: an open for
    // writing (nothing is written, nothing locked).
    RewriteResult writable = CheckRewritable(file.base);
    if (writable.rc != NO_ERROR)
        report.findings.push_back(name + " may not be written (" + DosErrorText(writable.rc) +
                                  "): Tallivar reads it, but refuses to add " + file.many + " (" +
                                  file.adding + ") or delete any; make it writable again (" + WRITABLE_HINT +
                                  name + ").");
    // The read the program makes; a file it cannot open cannot be checked.
    HFILE handle = NULLHANDLE;
    ULONG action = 0;
    rc = DosOpen(name.c_str(), &handle, &action, 0, FILE_NORMAL,
                 OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                 OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr);
    if (rc != NO_ERROR) {
        report.findings.push_back(name + " cannot be read: " + DosErrorText(rc) + ".");
        report.unreadable = true;
        return false;
    }
    DosClose(handle);
    return true;
}

// The records a file of `size` bytes holds, a partial last one included.
long long RecordsIn(LONGLONG size, ULONG recordSize)
{
    return static_cast<long long>((size + recordSize - 1) / recordSize);
}

bool AllZero(const unsigned char *record, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (record[i] != 0)
            return false;
    return true;
}

// Reads every record of a data file through the program's reader; `step`
// sees each. Says so when the reader stopped before the end (a read that
// failed part way).
template <typename Step> long long ScanRecords(const DataFile &file, LONGLONG size, Report &report, Step step)
{
    const std::string name = std::string(file.base) + ".DAT";
    RecordBlocks blocks(name.c_str(), file.recordSize);
    long long seen = 0;
    std::size_t count = 0;
    while (const unsigned char *records = blocks.Next(count)) {
        for (std::size_t i = 0; i < count; ++i)
            step(records + i * file.recordSize);
        seen += static_cast<long long>(count);
    }
    const ReadStatus status = blocks.Status();
    if (status.Failed() || seen < RecordsIn(size, file.recordSize)) {
        report.findings.push_back(name + " could not be read to its end" +
                                  (status.Failed() ? " (" + std::string(DosErrorText(status.rc)) + ")" : "") +
                                  ": " + Number(seen) + " of its " +
                                  Number(RecordsIn(size, file.recordSize)) + " records were read.");
        report.unreadable = true;
    }
    return seen;
}

void ReportPartial(const DataFile &file, LONGLONG size, const std::string &readAs, Report &report)
{
    const LONGLONG whole = size / file.recordSize * file.recordSize;
    if (size == whole)
        return;
    const std::string name = std::string(file.base) + ".DAT";
    report.findings.push_back(
        name + " ends in a partial record: " + Number(size - whole) + " of its " + Number(file.recordSize) +
        " bytes (a write cut short). Tallivar reads it as a " + file.one +
        " whose missing bytes are zero: " + readAs + "; the next append completes it with zero bytes.");
}

void ReportZeroRecords(const DataFile &file, long long zeros, const char *effect, Report &report)
{
    if (zeros == 0)
        return;
    report.findings.push_back(std::string(file.base) + ".DAT holds " + Plural(zeros, "record", "records") +
                              " of zero bytes only: " + effect);
}

void ReportDuplicates(const DataFile &file, const NameCounts &names, Report &report)
{
    std::vector<std::pair<std::string, long long>> twice;
    for (const auto &[name, n] : names)
        if (n > 1)
            twice.emplace_back(name, n);
    if (twice.empty())
        return;
    std::sort(twice.begin(), twice.end());
    std::string line = std::string(file.base) + ".DAT names " +
                       Plural(static_cast<long long>(twice.size()), file.one, file.many) + " more than once:";
    for (std::size_t i = 0; i < twice.size() && i < NAMES_SHOWN; ++i)
        line += (i ? ", " : " ") + Quoted(twice[i].first) + " (" + Number(twice[i].second) + " times)";
    if (twice.size() > NAMES_SHOWN)
        line += " and " + Number(static_cast<long long>(twice.size() - NAMES_SHOWN)) + " more";
    line += ". Both copies are listed and count as one name; deleting the name removes all of them.";
    report.findings.push_back(line);
}

void ReportUntypable(const DataFile &file, const std::vector<std::string> &names, Report &report)
{
    if (names.empty())
        return;
    std::string line = std::string(file.base) + ".DAT holds " +
                       Plural(static_cast<long long>(names.size()), "name", "names") +
                       " with control bytes (1 to 31) that no dialog accepts:";
    for (std::size_t i = 0; i < names.size() && i < NAMES_SHOWN; ++i)
        line += (i ? ", " : " ") + Quoted(names[i]);
    if (names.size() > NAMES_SHOWN)
        line += " and " + Number(static_cast<long long>(names.size() - NAMES_SHOWN)) + " more";
    line += ". They are shown as their code page 437 pictures and can be chosen and deleted, but not typed.";
    report.findings.push_back(line);
}

// The registers' names as a round's fields hold them, for the look-ups.
struct Register {
    NameSet roundKeys;
    long long records = 0;
};

// Reads a register (of GolferRecord or CourseRecord): its names as a
// round's field holds them (roundKey: a name put into a round, that field's
// text), and what is wrong with it. readAs: how the readers show the
// partial last record, given the last name read; zeroEffect: what records
// of zero bytes do.
template <typename Record, typename RoundKey, typename ReadAs>
Register ScanRegister(const DataFile &file, LONGLONG size, RoundKey roundKey, ReadAs readAs,
                      const char *zeroEffect, Report &report)
{
    Register scanned;
    NameCounts names;
    std::vector<std::string> untypable;
    long long zeros = 0;
    std::string lastName;
    scanned.records = ScanRecords(file, size, report, [&](const unsigned char *p) {
        const auto *record = reinterpret_cast<const Record *>(p);
        if (AllZero(p, sizeof(Record))) {
            ++zeros;
            return;
        }
        const std::string_view name = FieldTextView(record->name, sizeof record->name);
        lastName = std::string(name);
        if (++names[std::string(name)] == 1 && !NameBytesTyped(name))
            untypable.emplace_back(name);
        RoundRecord scratch{};
        scanned.roundKeys.Add(roundKey(scratch, lastName.c_str()));
    });
    ReportPartial(file, size, readAs(lastName), report);
    ReportZeroRecords(file, zeros, zeroEffect, report);
    ReportDuplicates(file, names, report);
    ReportUntypable(file, untypable, report);
    return scanned;
}

Register ScanGolfers(LONGLONG size, Report &report)
{
    return ScanRegister<GolferRecord>(
        GOLFERS, size,
        [](RoundRecord &round, const char *name) {
            PutRoundGolfer(round, name);
            return FieldTextView(round.golfer, sizeof round.golfer);
        },
        [](const std::string &last) { return "the name " + Quoted(last); },
        "each shows as an empty line in Golfer Choose and Golfer Delete and cannot be deleted there.",
        report);
}

Register ScanCourses(LONGLONG size, Report &report)
{
    return ScanRegister<CourseRecord>(
        COURSES, size,
        [](RoundRecord &round, const char *name) {
            PutRoundCourse(round, name);
            return FieldTextView(round.course, sizeof round.course);
        },
        [](const std::string &last) {
            return "the course " + Quoted(last) + " with the holes the cut left out at par 0";
        },
        "each shows as an empty line in Course Choose and Course Delete and cannot be deleted there.",
        report);
}

// A golfer name Golfer Addition can make: a first and a last name of up to
// 19 characters each, without blanks, with one blank between.
bool GolferNameTypable(std::string_view name)
{
    const std::size_t blank = name.find(' ');
    return blank != std::string_view::npos && blank > 0 && blank <= 19 && name.size() - blank - 1 >= 1 &&
           name.size() - blank - 1 <= 19 && name.find(' ', blank + 1) == std::string_view::npos &&
           NameBytesTyped(name);
}

void ReportUnregistered(const NameCounts &missing, bool golfers, Report &report)
{
    if (missing.empty())
        return;
    std::vector<std::pair<std::string, long long>> byCount(missing.begin(), missing.end());
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    long long rounds = 0;
    for (const auto &entry : byCount)
        rounds += entry.second;
    const char *what = golfers ? "golfer" : "course";
    std::string line = "ROUNDS.DAT holds " + Plural(rounds, "round", "rounds") + " of " +
                       Plural(static_cast<long long>(byCount.size()), what, golfers ? "golfers" : "courses") +
                       " not in " + (golfers ? "GOLFER.DAT" : "COURSE.DAT") + ":";
    for (std::size_t i = 0; i < byCount.size() && i < NAMES_SHOWN; ++i)
        line += (i ? ", " : " ") + Quoted(byCount[i].first) + " (" + Number(byCount[i].second) + ")";
    if (byCount.size() > NAMES_SHOWN)
        line += " and " + Number(static_cast<long long>(byCount.size() - NAMES_SHOWN)) + " more";
    report.findings.push_back(line + ".");
    // What the user can do, name by name where it differs.
    for (std::size_t i = 0; i < byCount.size() && i < NAMES_SHOWN; ++i) {
        const std::string &name = byCount[i].first;
        std::string advice = "  " + Quoted(name) + ": ";
        if (golfers)
            advice +=
                GolferNameTypable(name)
                    ? "listed under All Rounds but in no golfer's statistics; add the golfer (Golfer, Add) "
                      "to count them again, then delete the golfer to remove them."
                    : "Golfer Addition cannot make this name; deleting each round's course removes them.";
        else
            advice +=
                NameBytesTyped(name) && !name.empty()
                    ? "listed under All Rounds but counted in no statistics; add the course (Course, Add) "
                      "with its rating and pars to count them again, then delete it to remove them."
                    : "Course Addition cannot make this name; deleting each round's golfer removes them.";
        report.findings.push_back(advice);
    }
}

void ScanRounds(LONGLONG size, const Register &golfers, const Register &courses, Report &report,
                long long *count)
{
    NameCounts missingGolfers, missingCourses;
    long long zeros = 0, oddDates = 0;
    std::vector<std::string> oddExamples;
    std::string lastLine;
    // Rounds come in runs of one golfer and course: the last look-up is
    // kept, so most rounds cost two compares instead of two hash look-ups.
    std::string lastGolfer = std::string(1, '\xff'), lastCourse = lastGolfer;
    bool lastGolferKnown = false, lastCourseKnown = false;
    *count = ScanRecords(ROUNDS, size, report, [&](const unsigned char *p) {
        const auto &round = *reinterpret_cast<const RoundRecord *>(p);
        if (AllZero(p, sizeof(RoundRecord))) {
            ++zeros;
            return;
        }
        const std::string_view golfer = FieldTextView(round.golfer, sizeof round.golfer);
        if (golfer != lastGolfer) {
            lastGolfer.assign(golfer);
            lastGolferKnown = golfers.roundKeys.Contains(golfer);
        }
        if (!lastGolferKnown)
            ++missingGolfers[lastGolfer];
        const std::string_view course = FieldTextView(round.course, sizeof round.course);
        if (course != lastCourse) {
            lastCourse.assign(course);
            lastCourseKnown = courses.roundKeys.Contains(course);
        }
        if (!lastCourseKnown)
            ++missingCourses[lastCourse];
        const std::string_view date = FieldTextView(round.date, sizeof round.date);
        if (!DateOfProposedForm(date)) {
            if (++oddDates <= 3)
                oddExamples.push_back(Quoted(date));
        }
    });
    if (size % sizeof(RoundRecord) != 0) {
        // The partial last round as the lists show it.
        RecordBlocks blocks(ROUNDS_FILE, sizeof(RoundRecord));
        std::size_t n = 0;
        const unsigned char *last = nullptr;
        std::size_t lastCount = 0;
        while (const unsigned char *records = blocks.Next(n)) {
            last = records;
            lastCount = n;
        }
        if (last && lastCount > 0) {
            RoundRecord round;
            std::memcpy(&round, last + (lastCount - 1) * sizeof round, sizeof round);
            std::string line = FormatRoundLine(round);
            line.erase(line.find_last_not_of(' ') + 1); // the padding of the course name
            lastLine = "\"" + Cp437ToUtf8(line) + "\"";
        }
    }
    ReportPartial(ROUNDS, size, lastLine.empty() ? std::string("a round") : "the round " + lastLine, report);
    ReportZeroRecords(ROUNDS, zeros,
                      "they are in no list and no statistics; deleting any golfer removes them.", report);
    ReportUnregistered(missingGolfers, true, report);
    ReportUnregistered(missingCourses, false, report);
    if (oddDates > 0) {
        std::string line = "ROUNDS.DAT holds " + Plural(oddDates, "round", "rounds") +
                           " dated otherwise than the form Tallivar proposes (yy/mm/dd, a real day), such as";
        for (std::size_t i = 0; i < oddExamples.size(); ++i)
            line += (i ? ", " : " ") + oddExamples[i];
        report.findings.push_back(
            line + ". The rounds lists cannot place them by date; Round Addition proposes the form.");
    }
}

// What an interrupted deletion may leave, and what the next start and the
// next deletion do with it.
void LookAtLeftovers(Report &report)
{
    auto kindOf = [](const std::string &name) {
        ULONG kind = PATH_MISSING;
        return DosQueryPathKind(name.c_str(), &kind) == NO_ERROR ? kind : PATH_MISSING;
    };
    const ULONG newKind = kindOf("NEW.DAT");
    bool newExplained = false;
    for (const DataFile *file : {&GOLFERS, &COURSES, &ROUNDS}) {
        const std::string base = file->base;
        if (kindOf(base + ".NBK") != PATH_MISSING)
            report.findings.push_back(
                base + ".NBK holds " + base + ".DAT as it was before a deletion that was cut short (" + base +
                ".DAT itself is whole). Nothing happens to it at start; the next deletion from " + base +
                ".DAT removes it. To keep it as the backup, copy it over " + base + ".BAK.");
        if (kindOf(base + ".DAT") == PATH_MISSING && kindOf(base + ".BAK") == PATH_FILE &&
            newKind == PATH_FILE) {
            report.findings.push_back(
                base + ".DAT is missing while " + base +
                ".BAK and NEW.DAT are there: a deletion "
                "was cut short between its two renames. Tallivar starts as if there were no " +
                file->many +
                ", and its next deletion replaces NEW.DAT. With Tallivar closed, rename NEW.DAT to " + base +
                ".DAT to finish the deletion, or copy " + base + ".BAK to " + base + ".DAT to undo it.");
            newExplained = true;
        }
        const ULONG bakKind = kindOf(base + ".BAK");
        if (bakKind == PATH_FOLDER || bakKind == PATH_OTHER)
            report.findings.push_back(base + ".BAK is not a file: every deletion from " + base +
                                      ".DAT fails until it is moved away.");
    }
    if (newKind == PATH_FILE && !newExplained)
        report.findings.push_back(
            "NEW.DAT is left from a deletion that was cut short; the data files are whole without it. "
            "Nothing happens to it at start; the next deletion replaces it. It may be removed.");
    else if (newKind == PATH_FOLDER || newKind == PATH_OTHER || newKind == PATH_LINK)
        report.findings.push_back(
            std::string("NEW.DAT is ") +
            (newKind == PATH_LINK     ? "a symbolic link"
             : newKind == PATH_FOLDER ? "a folder"
                                      : "a pipe, device or socket") +
            ": every deletion " +
            (newKind == PATH_LINK ? "removes it first" : "fails until it is moved away") + ".");
    if (kindOf("PRINT.DAT") != PATH_MISSING)
        report.findings.push_back("PRINT.DAT is left from a print that was cut short; the next print "
                                  "replaces it. It may be removed.");
}

} // namespace

bool EnterDataDir(const std::string &dir)
{
    if (dir.empty())
        return true;
    ULONG kind = PATH_MISSING;
    APIRET rc = DosQueryPathKind(dir.c_str(), &kind);
    if (rc == NO_ERROR && kind == PATH_MISSING) {
        SayError("tallivar: " + dir + ": no such folder\n");
        return false;
    }
    if (rc == NO_ERROR)
        rc = DosSetCurrentDir(dir.c_str());
    if (rc != NO_ERROR) {
        SayError("tallivar: " + dir + ": " + DosErrorText(rc) + "\n");
        return false;
    }
    return true;
}

int RunFolderCheck(const std::string &dir)
{
    if (!EnterDataDir(dir))
        return 2;
    char where[1024] = "";
    DosQueryCurrentDirName(where, sizeof where);
    Report report;

    LONGLONG golferSize = 0, courseSize = 0, roundSize = 0;
    Register golfers, courses;
    long long rounds = 0;
    if (LookAtDataFile(GOLFERS, report, &golferSize))
        golfers = ScanGolfers(golferSize, report);
    if (LookAtDataFile(COURSES, report, &courseSize))
        courses = ScanCourses(courseSize, report);
    if (LookAtDataFile(ROUNDS, report, &roundSize))
        ScanRounds(roundSize, golfers, courses, report, &rounds);
    LookAtLeftovers(report);

    std::string text = std::string("Checking ") + where + "\n";
    text += "  " + Plural(golfers.records, "golfer", "golfers") + ", " +
            Plural(courses.records, "course", "courses") + ", " + Plural(rounds, "round", "rounds") + "\n";
    for (const std::string &line : report.counts)
        text += "  " + line + "\n";
    if (report.counts.size() == 3)
        text += "  No data file at all: a new data folder, or not the one meant?\n";
    for (const std::string &line : report.findings)
        text += (line.rfind("  ", 0) == 0 ? "  " : "- ") + line + "\n";
    std::size_t findings = 0;
    for (const std::string &line : report.findings)
        findings += line.rfind("  ", 0) != 0;
    if (report.unreadable)
        text += "The data could not be read whole: the check is incomplete.\n";
    else if (findings == 0)
        text += "Whole and clean.\n";
    else
        text += Plural(static_cast<long long>(findings), "finding", "findings") + ".\n";
    Say(text);
    return report.unreadable ? 2 : findings > 0 ? 1 : 0;
}
