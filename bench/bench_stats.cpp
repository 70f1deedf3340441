// The Handicap command's scan against a plain read of the same file.
//
// The benchmarks' generated data (bench/generate.h; 1,000,000 rounds by
// 1,000 golfers on 1,000 courses unless told otherwise). The job is the
// Handicap command's computation for golfer 0, who plays the most rounds
// (about one in eight), with their home course chosen: ComputeStatistics
// and the four last-five figures. The reference is a sequential read of
// ROUNDS.DAT in 1 MiB blocks, measured in the same run with the page cache
// equally warm. Prints the ratio of the median times (target: at most 2.0)
// and the peak resident memory of the process (the scan must not grow with
// the log), and a RESULT line for tools/bench.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "stats/lastfive.h"
#include "stats/statistics.h"

namespace
{

long expectedRounds = 0; // golfer 0's rounds in the log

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
    if (statisticsResult.roundsPlayed != expectedRounds)
        state.SkipWithError("not every round of the golfer was counted");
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
            // One repetition has no aggregates: its run is the median. A
            // run that failed gives no time at all.
            if (!run.error_occurred && (run.aggregate_name == "median" ||
                                        (run.repetitions == 1 && run.run_type == Run::RT_Iteration))) {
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
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {1000000, 1000, 1000}, 5);
    int restCount = options.RestCount();
    QApplication app(restCount, options.rest.data()); // the wait pointer needs the window system
    benchmark::Initialize(&restCount, options.rest.data());

    benchdata::WorkFolder folder(options, "stats", false);
    const std::string golfer = benchdata::GolferName(0);
    ReadRounds([&](const RoundRecord &round) { expectedRounds += RoundGolferIs(round, golfer.c_str()); });
    SetChosenGolfer(golfer.c_str());
    SetChosenCourse(benchdata::CourseName(benchdata::HomeCourse(0, options.size.courses)).c_str());

    const long before = benchdata::PeakKiB();
    benchmark::RegisterBenchmark("PlainRead", PlainRead)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    benchmark::RegisterBenchmark("HandicapScan", HandicapScan)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = benchdata::PeakKiB();

    if (!reporter.realMedian.count("PlainRead") || !reporter.realMedian.count("HandicapScan"))
        return 1;
    std::printf("stats: %ld rounds (%ld of the golfer) over %d courses, Handicap command / plain read: "
                "elapsed %.2f, processor %.2f (target <= 2.0)\n",
                options.size.rounds, expectedRounds, options.size.courses,
                reporter.realMedian["HandicapScan"] / reporter.realMedian["PlainRead"],
                reporter.cpuMedian["HandicapScan"] / reporter.cpuMedian["PlainRead"]);
    std::printf("stats: peak resident memory %ld KiB before the scans, %ld KiB after\n", before, after);
    benchdata::PrintResult("handicap_scan", options.size.rounds, reporter.realMedian["HandicapScan"] / 1e3,
                           reporter.realMedian["PlainRead"] / 1e3, after);
    return 0;
}
