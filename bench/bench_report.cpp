// The All Data report against a plain write of the same number of bytes.
//
// The benchmarks' generated data (bench/generate.h; 100,000 rounds by 1,000
// golfers on 1,000 courses unless told otherwise), every course known, so
// every round is printed and looked up. The report is written to PRINT.DAT
// without spooling (WriteReportFile). The reference writes as many bytes to
// a file in 1 MiB blocks, measured in the same run. Prints the ratio of the
// median times, the peak resident memory of the process before and after,
// and a RESULT line for tools/bench.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "platform/system/dos.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "state/appstate.h"

namespace
{

constexpr std::size_t BLOCK = 1 << 20;
long expectedRounds = 0;

std::size_t reportSize = 0;

void PlainWrite(benchmark::State &state)
{
    std::vector<char> buffer(BLOCK, 'x');
    for (auto _ : state) {
        const int fd = open("PLAIN.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t at = 0; at < reportSize; at += BLOCK) {
            const std::size_t n = std::min(BLOCK, reportSize - at);
            if (write(fd, buffer.data(), n) != static_cast<ssize_t>(n))
                state.SkipWithError("plain write failed");
        }
        close(fd);
    }
    std::remove("PLAIN.DAT");
}

void AllDataReport(benchmark::State &state)
{
    for (auto _ : state) {
        ReportFileResult result = WriteReportFile(ReportKind::AllData);
        if (result.rc != NO_ERROR || result.rounds != static_cast<unsigned long>(expectedRounds))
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
            // One repetition has no aggregates: its run is the median. A
            // run that failed gives no time at all.
            if (!run.error_occurred && (run.aggregate_name == "median" ||
                                        (run.repetitions == 1 && run.run_type == Run::RT_Iteration)))
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {100000, 1000, 1000}, 5);
    int restCount = options.RestCount();
    QApplication app(restCount, options.rest.data());
    benchmark::Initialize(&restCount, options.rest.data());

    benchdata::WorkFolder folder(options, "report", false);
    ReadRounds([](const RoundRecord &) { ++expectedRounds; });

    // The size of the report, for the reference to write as much.
    ReportFileResult first = WriteReportFile(ReportKind::AllData);
    struct stat st {
    };
    if (first.rc != NO_ERROR || stat(PRINT_FILE, &st) != 0) {
        std::fprintf(stderr, "the report could not be written: %s\n", DosErrorText(first.rc));
        return 1;
    }
    reportSize = static_cast<std::size_t>(st.st_size);

    const long before = benchdata::PeakKiB();
    benchmark::RegisterBenchmark("PlainWrite", PlainWrite)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    benchmark::RegisterBenchmark("AllDataReport", AllDataReport)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = benchdata::PeakKiB();

    if (!reporter.median.count("PlainWrite") || !reporter.median.count("AllDataReport"))
        return 1;
    const double ratio = reporter.median["AllDataReport"] / reporter.median["PlainWrite"];
    std::printf(
        "report: %ld rounds over %d courses, %zu bytes: WriteReportFile(AllData) / plain write = %.2f\n",
        options.size.rounds, options.size.courses, reportSize, ratio);
    std::printf("report: peak resident memory %ld KiB before the runs, %ld KiB after\n", before, after);
    benchdata::PrintResult("report_file", options.size.rounds, reporter.median["AllDataReport"] / 1e3,
                           reporter.median["PlainWrite"] / 1e3, after);
    return 0;
}
