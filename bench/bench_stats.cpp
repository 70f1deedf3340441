// The Handicap command's scan against a plain read of the same file.
//
// A generated log (fixed seed) of 1,000,000 rounds over 1,000 courses, all
// of one golfer, so that every round is counted and looked up: the worst
// case for ComputeStatistics. The reference is a sequential read of
// ROUNDS.DAT in 1 MiB blocks, measured in the same run with the page cache
// equally warm. Prints the ratio of the two times (target: at most 2.0) and
// the peak resident memory before and after the scans (the scan must not
// grow with the log).
#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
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
#include "rounds/roundrecord.h"
#include "stats/lastfive.h"
#include "stats/statistics.h"

namespace
{

constexpr int ROUNDS = 1000000;
constexpr int COURSES = 1000;
constexpr unsigned SEED = 20240614;
constexpr char GOLFER[] = "Pat Fairway";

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

void WriteAll(const char *fileName, const void *bytes, ULONG size, HFILE &file)
{
    ULONG written = 0;
    if (file == NULLHANDLE) {
        ULONG action = 0;
        DosOpen(fileName, &file, &action, 0, FILE_NORMAL,
                OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
    }
    if (DosWrite(file, bytes, size, &written) != NO_ERROR || written != size) {
        std::fprintf(stderr, "cannot write %s\n", fileName);
        std::exit(1);
    }
}

// COURSE.DAT and ROUNDS.DAT, written through the record types in blocks.
void GenerateLog()
{
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> par(3, 5), rating(64, 75), course(0, COURSES - 1), overPar(-1, 2),
        percent(0, 99);

    HFILE file = NULLHANDLE;
    std::vector<CourseRecord> courses(COURSES);
    for (int i = 0; i < COURSES; ++i) {
        CourseRecord &c = courses[i];
        std::memset(&c, 0, sizeof c);
        std::snprintf(c.name, sizeof c.name, "%s", CourseName(i).c_str());
        std::snprintf(c.rating, sizeof c.rating, "%d", rating(random));
        for (int h = 0; h < 18; ++h)
            c.par[h][0] = static_cast<char>('0' + par(random));
    }
    WriteAll(COURSE_FILE, courses.data(), sizeof(CourseRecord) * COURSES, file);
    DosClose(file);

    file = NULLHANDLE;
    std::vector<RoundRecord> block(8192);
    int inBlock = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        RoundRecord &r = block[inBlock++];
        std::memset(&r, 0, sizeof r);
        const int c = course(random);
        PutRoundGolfer(r, GOLFER);
        PutRoundCourse(r, CourseName(c).c_str());
        std::snprintf(r.date, sizeof r.date, "%02d/%02d/%02d", 80 + i / 100000, 1 + i % 12, 1 + i % 28);
        const bool frontNineOnly = percent(random) < 5;
        for (int h = 0; h < 18; ++h) {
            if (frontNineOnly && h >= 9)
                continue;
            const int score = CoursePar(courses[c], h + 1) + overPar(random);
            r.score[h][0] = static_cast<char>('0' + score);
        }
        if (inBlock == static_cast<int>(block.size()) || i == ROUNDS - 1) {
            WriteAll(ROUNDS_FILE, block.data(), sizeof(RoundRecord) * inBlock, file);
            inBlock = 0;
        }
    }
    DosClose(file);
}

void PlainRead(benchmark::State &state)
{
    std::vector<char> buffer(1 << 20); // 1 MiB blocks
    for (auto _ : state) {
        long long total = 0;
        const int fd = open(ROUNDS_FILE, O_RDONLY);
        for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;)
            total += n;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

void HandicapScan(benchmark::State &state)
{
    for (auto _ : state) {
        ComputeStatistics();
        ComputeLastFiveHandicap();
        ComputeLastFiveAverage();
        ComputeCourseLastFiveAverage();
        ComputeCourseLastFiveHandicap();
        benchmark::DoNotOptimize(statisticsResult);
    }
    if (statisticsResult.roundsPlayed != ROUNDS)
        state.SkipWithError("not every round was counted");
}

// Keeps the median times of each benchmark for the ratios: elapsed time,
// and processor time (user and system), which other work on a shared
// machine disturbs less.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    std::map<std::string, double> realMedian, cpuMedian;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.aggregate_name == "median") {
                realMedian[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedian[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the wait pointer needs the window system
    benchmark::Initialize(&argc, argv);

    std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tallivar-bench-stats-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::current_path(pattern);
    GenerateLog();
    SetChosenGolfer(GOLFER);
    SetChosenCourse(CourseName(7).c_str());

    const long before = PeakKiB();
    benchmark::RegisterBenchmark("PlainRead", PlainRead)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::RegisterBenchmark("HandicapScan", HandicapScan)->Unit(benchmark::kMillisecond)->Repetitions(5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = PeakKiB();

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);

    if (reporter.realMedian.count("PlainRead") && reporter.realMedian.count("HandicapScan")) {
        std::printf("stats: %d rounds over %d courses, Handicap command / plain read: elapsed %.2f, "
                    "processor %.2f (target <= 2.0)\n",
                    ROUNDS, COURSES, reporter.realMedian["HandicapScan"] / reporter.realMedian["PlainRead"],
                    reporter.cpuMedian["HandicapScan"] / reporter.cpuMedian["PlainRead"]);
    }
    std::printf("stats: peak resident memory %ld KiB before the scans, %ld KiB after\n", before, after);
    return 0;
}
