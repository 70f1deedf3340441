// Printing the All Data report: the print step (PRINT.DAT converted to the
// printer's text and handed to lp) against lp reading the same report
// itself, and the print step's peak resident memory against the report's
// size. Printing converts and sends the report a block at a time, so its
// memory must stay flat however long the report is.
//
// The report of the generated log is written once (WriteReportFile). A
// fake lp first on PATH reads its standard input to the end and throws it
// away, so the time measured is the program's own. Each run is a child
// process of this benchmark started anew (this program again, with
// --print-step or --reference), so that its peak resident memory is its
// own: the print step runs "CMD.EXE /C print print.dat" as SpoolReport
// does; the reference starts the same lp with PRINT.DAT as its standard
// input. A child that only starts (--idle) gives the memory every such
// process has anyway. Prints the medians, the memory figures and
//   RESULT job=printing rounds=N time=... reference=... ratio=...
//          peak_kib=<the print step's peak> report_kib=<the report's size>
// for tools/bench.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "platform/system/dos.h"
#include "reports/report.h"

extern char **environ;

namespace
{

// The peak resident memory of this process image (VmHWM): unlike the
// peak getrusage gives, it does not carry the parent's peak over through
// the exec that started us.
long OwnPeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// What a child says: its peak resident memory.
int Say(long peakKiB)
{
    std::printf("%ld\n", peakKiB);
    return 0;
}

int PrintStep()
{
    const std::string block = std::string("CMD.EXE") + '\0' + "/C print print.dat" + '\0' + '\0';
    RESULTCODES res{};
    char failed[128] = {};
    APIRET rc = DosExecPgm(failed, sizeof failed, EXEC_SYNC, block.data(), nullptr, &res, "CMD.EXE");
    if (rc != NO_ERROR || res.codeTerminate != 0 || res.codeResult != 0) {
        std::fprintf(stderr, "printing failed: %s, end %u, status %u\n", DosErrorText(rc),
                     static_cast<unsigned>(res.codeTerminate), static_cast<unsigned>(res.codeResult));
        return 1;
    }
    return Say(OwnPeakKiB());
}

int Reference()
{
    int report = open(PRINT_FILE, O_RDONLY | O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report, STDIN_FILENO);
    char lp[] = "lp";
    char *argv[] = {lp, nullptr};
    pid_t pid = 0;
    int status = 1;
    if (report < 0 || posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
        std::fprintf(stderr, "the reference lp failed\n");
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(report);
    return Say(OwnPeakKiB());
}

// Runs this program with `mode` in the working folder; its time in seconds
// and what it said (its peak memory), or a negative peak on failure.
double RunChild(const char *mode, long *peakKiB)
{
    int out[2];
    *peakKiB = -1;
    if (pipe(out) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe";
    char *argv[] = {self, const_cast<char *>(mode), nullptr};
    const double began = benchdata::Now();
    pid_t pid = 0;
    int status = 1;
    const bool started = posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0;
    close(out[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (started)
        waitpid(pid, &status, 0);
    const double seconds = benchdata::Now() - began;
    posix_spawn_file_actions_destroy(&actions);
    if (started && status == 0 && !said.empty())
        *peakKiB = std::atol(said.c_str());
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--print-step") == 0)
        return PrintStep();
    if (argc == 2 && std::strcmp(argv[1], "--reference") == 0)
        return Reference();
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0)
        return Say(OwnPeakKiB());

    benchdata::Options options = benchdata::ParseOptions(argc, argv, {100000, 1000, 1000}, 3);
    benchdata::WorkFolder folder(options, "print", false);
    const ReportFileResult written = WriteReportFile(ReportKind::AllData);
    struct stat st {
    };
    if (written.rc != NO_ERROR || stat(PRINT_FILE, &st) != 0) {
        std::fprintf(stderr, "the report could not be written: %s\n", DosErrorText(written.rc));
        return 1;
    }
    const long reportKiB = static_cast<long>(st.st_size / 1024);

    // The fake lp, first on PATH, and nothing of its text left anywhere.
    mkdir("bin", 0700);
    std::ofstream("bin/lp") << "#!/bin/sh\nexec cat > /dev/null\n";
    chmod("bin/lp", 0700);
    const char *path = std::getenv("PATH");
    setenv("PATH", (folder.Path() + "/bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);

    std::vector<double> printTimes, referenceTimes;
    long printPeak = 0, referencePeak = 0, idlePeak = 0;
    for (int rep = 0; rep < options.reps; ++rep) {
        long peak = 0;
        printTimes.push_back(RunChild("--print-step", &peak));
        if (peak < 0)
            return 1;
        printPeak = std::max(printPeak, peak);
        referenceTimes.push_back(RunChild("--reference", &peak));
        if (peak < 0)
            return 1;
        referencePeak = std::max(referencePeak, peak);
    }
    RunChild("--idle", &idlePeak);

    const double printTime = benchdata::Median(printTimes), referenceTime = benchdata::Median(referenceTimes);
    std::printf("printing: %ld rounds, a report of %ld KiB: print step %.3f s, lp reading it itself %.3f s\n",
                options.size.rounds, reportKiB, printTime, referenceTime);
    std::printf("printing: peak resident memory of the print step %ld KiB, of the reference %ld KiB, of a "
                "process that only starts %ld KiB; the print step's growth is %.2f%% of the report's size\n",
                printPeak, referencePeak, idlePeak,
                reportKiB > 0
                    ? 100.0 * static_cast<double>(printPeak - idlePeak) / static_cast<double>(reportKiB)
                    : 0.0);
    std::printf(
        "RESULT job=printing rounds=%ld time=%.6f reference=%.6f ratio=%.3f peak_kib=%ld report_kib=%ld "
        "idle_kib=%ld\n",
        options.size.rounds, printTime, referenceTime, referenceTime > 0 ? printTime / referenceTime : 0.0,
        printPeak, reportKiB, idlePeak);
    return 0;
}
