// The All Data report against a plain write of the same number of bytes.
//
// A generated log (fixed seed) of 100,000 rounds over 1,000 courses, every
// course known, so every round is printed and looked up. The report is
// written to PRINT.DAT without spooling (WriteReportFile). The reference
// writes a buffer of the report's size to a file in 1 MiB blocks, measured
// in the same run. Prints the ratio of the median times and the peak
// resident memory before and after.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "platform/dos.h"
#include "registers/records.h"
#include "reports/report.h"
#include "rounds/roundrecord.h"

namespace
{

constexpr int ROUNDS = 100000;
constexpr int COURSES = 1000;
constexpr unsigned SEED = 19950614;
constexpr std::size_t BLOCK = 1 << 20;

std::string CourseName(int i)
{
    char name[40];
    std::snprintf(name, sizeof name, "Course %04d", i);
    return name;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void WriteWhole(const char *fileName, const void *bytes, std::size_t size)
{
    const int fd = open(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes, size) != static_cast<ssize_t>(size) || close(fd) != 0) {
        std::fprintf(stderr, "cannot write %s\n", fileName);
        std::exit(1);
    }
}

void GenerateLog()
{
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> par(3, 5), rating(64, 75), length(4800, 7200), course(0, COURSES - 1),
        overPar(-1, 3), golfer(0, 49);

    std::vector<CourseRecord> courses(COURSES);
    for (int i = 0; i < COURSES; ++i) {
        CourseRecord &c = courses[i];
        std::memset(&c, 0, sizeof c);
        std::snprintf(c.name, sizeof c.name, "%s", CourseName(i).c_str());
        std::snprintf(c.rating, sizeof c.rating, "%d", rating(random));
        std::snprintf(c.length, sizeof c.length, "%d", length(random));
        for (int h = 0; h < 18; ++h)
            c.par[h][0] = static_cast<char>('0' + par(random));
    }
    WriteWhole(COURSE_FILE, courses.data(), sizeof(CourseRecord) * courses.size());

    std::vector<RoundRecord> rounds(ROUNDS);
    for (int i = 0; i < ROUNDS; ++i) {
        RoundRecord &r = rounds[i];
        std::memset(&r, 0, sizeof r);
        const int c = course(random);
        PutRoundGolfer(r, ("Golfer " + std::to_string(golfer(random))).c_str());
        PutRoundCourse(r, CourseName(c).c_str());
        std::snprintf(r.date, sizeof r.date, "%02d/%02d/%02d", 80 + i / 10000, 1 + i % 12, 1 + i % 28);
        for (int h = 0; h < 18; ++h)
            r.score[h][0] = static_cast<char>('0' + CoursePar(courses[c], h + 1) + overPar(random));
    }
    WriteWhole(ROUNDS_FILE, rounds.data(), sizeof(RoundRecord) * rounds.size());
}

std::size_t reportSize = 0;

void PlainWrite(benchmark::State &state)
{
    std::vector<char> buffer(reportSize, 'x');
    for (auto _ : state) {
        const int fd = open("PLAIN.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t at = 0; at < buffer.size(); at += BLOCK) {
            const std::size_t n = std::min(BLOCK, buffer.size() - at);
            if (write(fd, buffer.data() + at, n) != static_cast<ssize_t>(n))
                state.SkipWithError("plain write failed");
        }
        close(fd);
    }
}

void AllDataReport(benchmark::State &state)
{
    for (auto _ : state) {
        ReportFileResult result = WriteReportFile(ReportKind::AllData);
        if (result.rc != NO_ERROR || result.rounds != ROUNDS)
            state.SkipWithError("the report was not written whole");
    }
}

// Keeps the median time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    std::map<std::string, double> median;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.aggregate_name == "median")
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tallivar-bench-report-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::current_path(pattern);
    GenerateLog();

    // The size of the report, for the reference to write as much.
    ReportFileResult first = WriteReportFile(ReportKind::AllData);
    struct stat st {
    };
    if (first.rc != NO_ERROR || stat(PRINT_FILE, &st) != 0) {
        std::fprintf(stderr, "the report could not be written: %s\n", DosErrorText(first.rc));
        return 1;
    }
    reportSize = static_cast<std::size_t>(st.st_size);

    const long before = PeakKiB();
    benchmark::RegisterBenchmark("PlainWrite", PlainWrite)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::RegisterBenchmark("AllDataReport", AllDataReport)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = PeakKiB();

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);

    if (reporter.median.count("PlainWrite") && reporter.median.count("AllDataReport")) {
        const double ratio = reporter.median["AllDataReport"] / reporter.median["PlainWrite"];
        std::printf(
            "report: %d rounds over %d courses, %zu bytes: WriteReportFile(AllData) / plain write = %.2f\n",
            ROUNDS, COURSES, reportSize, ratio);
    }
    std::printf("report: peak resident memory %ld KiB before the runs, %ld KiB after\n", before, after);
    return 0;
}
