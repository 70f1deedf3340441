// Reading a log record by record through DosRead, against a plain read of
// the same file in 1 MiB blocks.
//
// The benchmarks' generated data (bench/generate.h; 1,000,000 rounds of 133
// bytes unless told otherwise). The program reads its logs one record per
// DosRead; the read-ahead buffer of read-only handles should make that cost
// about what reading the file in big blocks costs. Both runs in the same
// process, with the page cache equally warm. Prints the ratio of the median
// times, for scale the ratio to a hand-written buffered reader, the least a
// reader of single records can pay, and a RESULT line for tools/bench.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "platform/system/dos.h"

namespace
{

constexpr ULONG RECORD_SIZE = 133;
constexpr char LOG[] = "ROUNDS.DAT";
long RECORDS = 0; // in the log

void PlainRead(benchmark::State &state)
{
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        long long total = 0;
        const int fd = open(LOG, O_RDONLY);
        for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;)
            total += n;
        close(fd);
        benchmark::DoNotOptimize(total);
        if (total != RECORDS * RECORD_SIZE)
            state.SkipWithError("short plain read");
    }
}

// The least any record-by-record reader pays: a 64 KiB buffer refilled by
// read() and each record copied out of it, written inline.
void HandBufferedRecords(benchmark::State &state)
{
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        const int fd = open(LOG, O_RDONLY);
        char record[RECORD_SIZE];
        size_t pos = 0, len = 0;
        long records = 0;
        for (;;) {
            if (len - pos < RECORD_SIZE) {
                std::memmove(buffer.data(), buffer.data() + pos, len - pos);
                len -= pos;
                pos = 0;
                const ssize_t n = read(fd, buffer.data() + len, buffer.size() - len);
                if (n <= 0)
                    break;
                len += static_cast<size_t>(n);
                continue;
            }
            std::memcpy(record, buffer.data() + pos, RECORD_SIZE);
            pos += RECORD_SIZE;
            benchmark::DoNotOptimize(record);
            ++records;
        }
        close(fd);
        if (records != RECORDS)
            state.SkipWithError("not every record was read");
    }
}

void DosReadRecords(benchmark::State &state)
{
    for (auto _ : state) {
        HFILE h = NULLHANDLE;
        ULONG action = 0;
        if (DosOpen(LOG, &h, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                    OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY, nullptr) != NO_ERROR) {
            state.SkipWithError("cannot open the log");
            break;
        }
        char record[RECORD_SIZE];
        long records = 0;
        ULONG got = 0;
        while (DosRead(h, record, RECORD_SIZE, &got) == NO_ERROR && got > 0) {
            benchmark::DoNotOptimize(record);
            ++records;
        }
        DosClose(h);
        if (records != RECORDS)
            state.SkipWithError("not every record was read");
    }
}

// Keeps the median real and CPU time of each benchmark for the ratios. On a
// busy machine the real times wander; the CPU times show the work done.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    std::map<std::string, double> median, medianCpu;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            // One repetition has no aggregates: its run is the median. A
            // run that failed gives no time at all.
            if (!run.error_occurred && (run.aggregate_name == "median" ||
                                        (run.repetitions == 1 && run.run_type == Run::RT_Iteration))) {
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
                medianCpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {1000000, 1000, 1000}, 5);
    int restCount = options.RestCount();
    benchmark::Initialize(&restCount, options.rest.data());
    benchdata::WorkFolder folder(options, "read", false);
    RECORDS = options.size.rounds;

    benchmark::RegisterBenchmark("PlainRead", PlainRead)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    benchmark::RegisterBenchmark("HandBufferedRecords", HandBufferedRecords)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    benchmark::RegisterBenchmark("DosReadRecords", DosReadRecords)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(options.reps);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (!reporter.median.count("PlainRead") || !reporter.median.count("DosReadRecords"))
        return 1;
    const double ratio = reporter.median["DosReadRecords"] / reporter.median["PlainRead"];
    const double cpuRatio = reporter.medianCpu["DosReadRecords"] / reporter.medianCpu["PlainRead"];
    std::printf("read: %ld records of %u bytes: DosRead per record / plain read in 1 MiB blocks = %.2f "
                "(CPU time %.2f; target <= 2.0)\n",
                RECORDS, RECORD_SIZE, ratio, cpuRatio);
    if (reporter.median.count("HandBufferedRecords"))
        std::printf("read: DosRead per record / a hand-written 64 KiB buffer = %.2f (CPU time %.2f)\n",
                    reporter.median["DosReadRecords"] / reporter.median["HandBufferedRecords"],
                    reporter.medianCpu["DosReadRecords"] / reporter.medianCpu["HandBufferedRecords"]);
    benchdata::PrintResult("dosread", RECORDS, reporter.median["DosReadRecords"] / 1e3,
                           reporter.median["PlainRead"] / 1e3, benchdata::PeakKiB());
    return 0;
}
