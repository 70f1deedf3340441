// A golfer's deletion from ROUNDS.DAT against a plain copy of the same file.
//
// A generated log (fixed seed) of 1,000,000 rounds by 1,000 golfers. The
// measured job is RewriteWithBackup deleting one golfer's rounds: every
// record read and tested, the kept ones written to NEW.DAT in blocks,
// NEW.DAT flushed, the backup linked, NEW.DAT renamed over ROUNDS.DAT and
// the directory flushed. Only the first repetition finds rounds to delete;
// the later ones do the same reading and writing with one golfer fewer
// (about 0.1 % of the records), which is the same work. The reference is a
// plain copy of ROUNDS.DAT in 1 MiB blocks into another file, flushed to the
// disk, measured in the same run with the page cache equally warm. Prints
// the ratio of the two median times (target: at most 2.0) and the peak
// resident memory before and after (the rewrite holds one block, not the
// file).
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

#include "platform/dos.h"
#include "registers/rewrite.h"
#include "rounds/roundrecord.h"

namespace
{

constexpr int ROUNDS = 1000000;
constexpr int GOLFERS = 1000;
constexpr unsigned SEED = 19950614;
constexpr int DELETED = 7; // the golfer whose rounds go

std::string GolferName(int i)
{
    char name[36];
    std::snprintf(name, sizeof name, "Golfer %04d", i);
    return name;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool WriteFully(int fd, const void *bytes, size_t size)
{
    const auto *from = static_cast<const char *>(bytes);
    while (size > 0) {
        ssize_t n = write(fd, from, size);
        if (n <= 0)
            return false;
        from += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// ROUNDS.DAT, written through the record type in blocks.
bool GenerateLog()
{
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> golfer(0, GOLFERS - 1), score(3, 7);
    const int fd = open(ROUNDS_FILE, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    std::vector<RoundRecord> block(8192);
    size_t inBlock = 0;
    bool ok = true;
    for (int i = 0; i < ROUNDS && ok; ++i) {
        RoundRecord &r = block[inBlock++];
        std::memset(&r, 0, sizeof r);
        PutRoundGolfer(r, GolferName(golfer(random)).c_str());
        PutRoundCourse(r, "Lakeside Links");
        std::snprintf(r.date, sizeof r.date, "%02d/%02d/%02d", 80 + i / 100000, 1 + i % 12, 1 + i % 28);
        for (auto &cell : r.score)
            cell[0] = static_cast<char>('0' + score(random));
        if (inBlock == block.size() || i == ROUNDS - 1) {
            ok = WriteFully(fd, block.data(), sizeof(RoundRecord) * inBlock);
            inBlock = 0;
        }
    }
    return close(fd) == 0 && ok;
}

void PlainCopy(benchmark::State &state)
{
    std::vector<char> buffer(1 << 20); // 1 MiB blocks
    for (auto _ : state) {
        const int in = open(ROUNDS_FILE, O_RDONLY);
        const int out = open("COPY.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        bool ok = in >= 0 && out >= 0;
        for (ssize_t n; ok && (n = read(in, buffer.data(), buffer.size())) > 0;)
            ok = WriteFully(out, buffer.data(), static_cast<size_t>(n));
        ok = ok && fsync(out) == 0;
        close(in);
        close(out);
        if (!ok)
            state.SkipWithError("the plain copy failed");
    }
    std::remove("COPY.DAT");
}

void DeleteGolferRounds(benchmark::State &state)
{
    const std::string gone = GolferName(DELETED);
    for (auto _ : state) {
        RewriteResult result = RewriteWithBackup(
            "ROUNDS", sizeof(RoundRecord),
            [&gone](const void *record) {
                const auto &round = *static_cast<const RoundRecord *>(record);
                return round.golfer[0] != '\0' && !RoundGolferIs(round, gone.c_str());
            },
            [](const void *in, void *out) { CopyWhole(in, out, sizeof(RoundRecord)); });
        if (result.rc != NO_ERROR)
            state.SkipWithError(result.step);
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
    benchmark::Initialize(&argc, argv);

    std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tallivar-bench-rewrite-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::current_path(pattern);
    if (!GenerateLog()) {
        std::perror("cannot write the log");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(pattern);
        return 1;
    }
    const auto size = std::filesystem::file_size(ROUNDS_FILE);

    const long before = PeakKiB();
    benchmark::RegisterBenchmark("PlainCopy", PlainCopy)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("DeleteGolferRounds", DeleteGolferRounds)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const long after = PeakKiB();
    const auto sizeAfter = std::filesystem::file_size(ROUNDS_FILE);

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);

    if (reporter.median.count("PlainCopy") && reporter.median.count("DeleteGolferRounds")) {
        const double ratio = reporter.median["DeleteGolferRounds"] / reporter.median["PlainCopy"];
        std::printf(
            "rewrite: %d rounds (%llu bytes, %llu after the deletion): RewriteWithBackup / plain copy "
            "with fsync = %.2f (target <= 2.0)\n",
            ROUNDS, static_cast<unsigned long long>(size), static_cast<unsigned long long>(sizeAfter), ratio);
    }
    std::printf("rewrite: peak resident memory %ld KiB before the runs, %ld KiB after\n", before, after);
    return 0;
}
