// The CSV export. Each file is RFC 4180: a header row, then one row a
// record, fields separated by commas and quoted where they must be
// (app/clitext.h), rows ended by CR LF, text in UTF-8 converted from the
// records' code page 437. Fields are the stored texts, so a spreadsheet
// sees what the program stores; the rounds add the ISO date and the total,
// the statistics are the texts the statistics dialog shows.
//
// The data files are read by the program's own readers and statistics,
// a block at a time, and nothing in the data folder is written or locked:
// the export runs beside a program that has the folder open. The output is
// gathered and written in blocks of about a mebibyte.
#include "app/csvexport.h"

#include <charconv>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/clitext.h"
#include "app/commandline.h"
#include "app/foldercheck.h"
#include "platform/system/cp437.h"
#include "platform/system/dos.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "stats/lastfive.h"
#include "stats/statistics.h"

namespace
{

constexpr std::size_t WRITE_BLOCK = 1 << 20;
const char *const OUTPUT_NAMES[] = {"golfers.csv", "courses.csv", "rounds.csv", "statistics.csv"};

// One output file, written in blocks; the first failure is kept.
class CsvFile
{
  public:
    explicit CsvFile(const std::string &name) : name_(name)
    {
        ULONG action = 0;
        // The new-file form: a file made new, never written through a link.
        rc_ = DosOpen(name.c_str(), &file_, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                      OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
        buffer_.reserve(WRITE_BLOCK + 4096);
    }
    ~CsvFile()
    {
        if (file_ != NULLHANDLE)
            DosClose(file_);
    }
    std::string &Buffer() { return buffer_; }
    // Writes the buffer once it is a block long.
    void RowDone()
    {
        if (buffer_.size() >= WRITE_BLOCK)
            Flush();
    }
    // Writes the rest and closes; the first failure, or NO_ERROR.
    APIRET Finish()
    {
        // Not flushed to the disk: an export is a copy to be read now, and
        // flushing a hundred megabytes of rounds made it wait seconds on a
        // busy disk. Write and close errors are still reported.
        Flush();
        if (file_ != NULLHANDLE) {
            APIRET closed = DosClose(file_);
            file_ = NULLHANDLE;
            if (rc_ == NO_ERROR)
                rc_ = closed;
        }
        return rc_;
    }

  private:
    void Flush()
    {
        if (rc_ == NO_ERROR && !buffer_.empty()) {
            ULONG written = 0;
            rc_ = DosWrite(file_, buffer_.data(), static_cast<ULONG>(buffer_.size()), &written);
            if (rc_ == NO_ERROR && written != buffer_.size())
                rc_ = ERROR_FILE_NOT_COMPLETE;
        }
        buffer_.clear();
    }
    std::string name_;
    HFILE file_ = NULLHANDLE;
    APIRET rc_ = NO_ERROR;
    std::string buffer_;
};

// A stored text as a field: its bytes as they are when they are plain
// ASCII (nearly every field), else converted from code page 437.
void TextField(CsvRow &row, std::string_view cp437)
{
    for (char c : cp437)
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) {
            row.Field(Cp437ToUtf8(cp437));
            return;
        }
    row.Field(cp437);
}

// Writes n as `digits` decimal digits, with leading zeros.
void PutDigits(char *at, int n, int digits)
{
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        at[i] = static_cast<char>('0' + n % 10);
}

void NumberField(CsvRow &row, long long n)
{
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    row.Field(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

ReadStatus WriteGolfers(CsvFile &out, std::vector<std::string> &names)
{
    std::string &text = out.Buffer();
    text += "name\r\n";
    return ReadRecords(GOLFER_FILE, sizeof(GolferRecord), [&](const void *p) {
        const auto *record = static_cast<const GolferRecord *>(p);
        const std::string_view name = FieldTextView(record->name, sizeof record->name);
        // A row of one empty field would be an empty line, which readers skip.
        if (name.empty())
            text += "\"\"\r\n";
        else {
            CsvRow row(text);
            TextField(row, name);
            row.End();
        }
        names.emplace_back(name);
        out.RowDone();
    });
}

ReadStatus WriteCourses(CsvFile &out)
{
    std::string &text = out.Buffer();
    CsvRow header(text);
    header.Field("name").Field("rating").Field("slope").Field("length");
    for (int h = 1; h <= 18; ++h)
        header.Field("par" + std::to_string(h));
    header.End();
    return ReadRecords(COURSE_FILE, sizeof(CourseRecord), [&](const void *p) {
        const auto *c = static_cast<const CourseRecord *>(p);
        CsvRow row(text);
        TextField(row, FieldTextView(c->name, sizeof c->name));
        TextField(row, FieldTextView(c->rating, sizeof c->rating));
        TextField(row, FieldTextView(c->slope, sizeof c->slope));
        TextField(row, FieldTextView(c->length, sizeof c->length));
        for (int h = 0; h < 18; ++h)
            TextField(row, FieldTextView(c->par[h], sizeof c->par[h]));
        row.End();
        out.RowDone();
    });
}

ReadStatus WriteRounds(CsvFile &out)
{
    std::string &text = out.Buffer();
    CsvRow header(text);
    header.Field("date").Field("iso_date").Field("golfer").Field("course");
    for (int h = 1; h <= 18; ++h)
        header.Field("hole" + std::to_string(h));
    header.Field("total").End();
    return ForEachRound([&](const RoundRecord &round) {
        CsvRow row(text);
        const std::string_view date = FieldTextView(round.date, sizeof round.date);
        TextField(row, date);
        int year = 0, month = 0, day = 0;
        if (DateOfProposedForm(date, &year, &month, &day)) {
            char iso[10];
            PutDigits(iso, year, 4);
            iso[4] = '-';
            PutDigits(iso + 5, month, 2);
            iso[7] = '-';
            PutDigits(iso + 8, day, 2);
            row.Field(std::string_view(iso, sizeof iso));
        } else {
            row.Field("");
        }
        TextField(row, FieldTextView(round.golfer, sizeof round.golfer));
        TextField(row, FieldTextView(round.course, sizeof round.course));
        for (int h = 0; h < 18; ++h)
            TextField(row, FieldTextView(round.score[h], sizeof round.score[h]));
        NumberField(row, RoundTotal(round));
        row.End();
        out.RowDone();
    });
}

// The statistics dialog's figures of each golfer, with no course chosen,
// as the Handicap command computes them: the figures of the scan, then the
// four last-five figures from the ring, by the command's own operations.
ReadStatus WriteStatistics(CsvFile &out, const std::vector<std::string> &registered)
{
    // One row a name, in the register's order; an empty name is no golfer.
    std::vector<std::string> golfers;
    std::unordered_set<std::string> seen;
    for (const std::string &name : registered)
        if (!name.empty() && seen.insert(name).second)
            golfers.push_back(name);
    std::vector<StatisticsResult> results;
    std::vector<LastFiveRing> rings;
    const ReadStatus status = ComputeStatisticsOfEach(golfers, COURSE_NOT_CHOSEN, results, rings);
    if (status.Failed())
        return status;

    std::string &text = out.Buffer();
    text += "golfer,notice,average_score,last5_average_score,course_average_score,course_last5_average_score,"
            "all_rounds_handicap,last5_handicap,course_handicap,course_last5_handicap,qra_handicap,"
            "birdie_percentage,par_percentage,bogey_percentage,strokes_per_hole,strokes_par3,strokes_par4,"
            "strokes_par5,rounds_played,eighteen_hole_rounds\r\n";
    for (std::size_t i = 0; i < golfers.size(); ++i) {
        statisticsResult = results[i];
        lastFiveRing = rings[i];
        ComputeLastFiveHandicap();
        ComputeLastFiveAverage();
        ComputeCourseLastFiveAverage();
        ComputeCourseLastFiveHandicap();
        const StatisticsResult &r = statisticsResult;
        CsvRow row(text);
        TextField(row, golfers[i]);
        if (r.notEnoughRounds) {
            row.Field("Not enough rounds to compute");
            for (int f = 0; f < 18; ++f)
                row.Field("");
        } else {
            row.Field("");
            for (const StatisticValue *figure :
                 {&r.averageScore, &r.lastFiveAverageScore, &r.courseAverageScore,
                  &r.courseLastFiveAverageScore, &r.allRoundsHandicap, &r.lastFiveHandicap, &r.courseHandicap,
                  &r.courseLastFiveHandicap})
                row.Field(FieldTextView(figure->text, sizeof figure->text));
            NumberField(row, r.qraHandicap);
            for (const StatisticValue *figure :
                 {&r.birdiePercentage, &r.parPercentage, &r.bogeyPercentage, &r.averageStrokesPerHole,
                  &r.averageStrokesPar3, &r.averageStrokesPar4, &r.averageStrokesPar5})
                row.Field(FieldTextView(figure->text, sizeof figure->text));
            NumberField(row, r.roundsPlayed);
            NumberField(row, r.eighteenHoleRounds);
        }
        row.End();
        out.RowDone();
    }
    return status;
}

bool IsAbsolute(const std::string &path)
{
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() >= 2 && path[1] == ':');
}

// Whether the data files can be read: each is missing (no records) or a
// file the program can open. Says why not.
bool DataReadable()
{
    for (const char *name : {GOLFER_FILE, COURSE_FILE, ROUNDS_FILE}) {
        HFILE file = NULLHANDLE;
        ULONG action = 0;
        APIRET rc = DosOpen(name, &file, &action, 0, FILE_NORMAL,
                            OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                            OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr);
        if (rc == ERROR_FILE_NOT_FOUND)
            continue;
        if (rc != NO_ERROR) {
            SayError(std::string("tallivar: ") + name + " cannot be read: " + DosErrorText(rc) + "\n");
            return false;
        }
        DosClose(file);
    }
    return true;
}

} // namespace

int RunCsvExport(const std::string &outputDir, const std::string &dataDir, bool force)
{
    char start[1024] = "";
    if (!IsAbsolute(outputDir) && DosQueryCurrentDirName(start, sizeof start) != NO_ERROR) {
        SayError("tallivar: the current directory's name cannot be had\n");
        return 2;
    }
    const std::string out = IsAbsolute(outputDir) ? outputDir : std::string(start) + "/" + outputDir;
    if (!EnterDataDir(dataDir) || !DataReadable())
        return 2;

    ULONG kind = PATH_MISSING;
    APIRET rc = DosQueryPathKind(out.c_str(), &kind);
    if (rc == NO_ERROR && kind == PATH_MISSING)
        rc = DosCreateDir(out.c_str(), nullptr);
    else if (rc == NO_ERROR) {
        FILESTATUS3L info{};
        rc = DosQueryPathInfo(out.c_str(), FIL_STANDARDL, &info, sizeof info);
        if (rc == NO_ERROR && !(info.attrFile & 0x10)) {
            SayError("tallivar: " + outputDir + " is not a folder\n");
            return 2;
        }
    }
    if (rc != NO_ERROR) {
        SayError("tallivar: " + outputDir + ": " + DosErrorText(rc) + "\n");
        return 2;
    }
    std::string existing;
    for (const char *name : OUTPUT_NAMES) {
        ULONG fileKind = PATH_MISSING;
        DosQueryPathKind((out + "/" + name).c_str(), &fileKind);
        if (fileKind != PATH_MISSING)
            existing += std::string(existing.empty() ? "" : ", ") + name;
    }
    if (!existing.empty() && !force) {
        SayError("tallivar: " + outputDir + " already holds " + existing +
                 "; nothing was written (add --force to replace them)\n");
        return 1;
    }

    std::vector<std::string> golfers;
    APIRET results[4];
    // A data file that fails part-way (an I/O error, a holder that came
    // after the check above) would leave a cut export: it is taken back.
    ReadStatus reads[4];
    {
        CsvFile file(out + "/golfers.csv");
        reads[0] = WriteGolfers(file, golfers);
        results[0] = file.Finish();
    }
    {
        CsvFile file(out + "/courses.csv");
        reads[1] = WriteCourses(file);
        results[1] = file.Finish();
    }
    {
        CsvFile file(out + "/rounds.csv");
        reads[2] = WriteRounds(file);
        results[2] = file.Finish();
    }
    {
        CsvFile file(out + "/statistics.csv");
        reads[3] = WriteStatistics(file, golfers);
        results[3] = file.Finish();
    }
    for (int i = 0; i < 4; ++i) {
        if (results[i] == NO_ERROR && !reads[i].Failed())
            continue;
        if (reads[i].Failed())
            SayError(std::string("tallivar: ") + reads[i].fileName +
                     " cannot be read: " + DosErrorText(reads[i].rc) + "; the export was taken back\n");
        else
            SayError("tallivar: " + outputDir + "/" + OUTPUT_NAMES[i] +
                     " could not be written: " + DosErrorText(results[i]) + "; the export was taken back\n");
        for (const char *name : OUTPUT_NAMES)
            DosDelete((out + "/" + name).c_str());
        return 2;
    }
    Say("Wrote golfers.csv, courses.csv, rounds.csv and statistics.csv into " + outputDir + "\n");
    return 0;
}
