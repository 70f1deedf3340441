// The benchmarks' common plumbing: their command line (--data DIR to use
// data made once, or the sizes to generate), a private working folder for
// one run, medians, peak memory, and the one machine-readable line every
// benchmark prints per result:
//   RESULT job=<name> rounds=<n> time=<seconds> reference=<seconds>
//          ratio=<time/reference> peak_kib=<peak resident memory> [more fields]
// tools/bench collects these lines into its table.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "bench/generate.h"

namespace benchdata
{

// The command line every benchmark takes:
//   --data DIR      use GOLFER.DAT, COURSE.DAT and ROUNDS.DAT of DIR
//   --rounds N --golfers G --courses C
//                   the sizes to generate when there is no --data
//   --reps R        repetitions of each measurement (medians are reported)
// The other arguments are left in `rest` for the benchmark, argv-like:
// argv[0] first, a null pointer last (RestCount() does not count it).
struct Options {
    std::string data;
    DataSize size;
    int reps = 5;
    std::vector<char *> rest;
    int RestCount() const { return static_cast<int>(rest.size()) - 1; }
};
// Parses argv over the given defaults; with --data, `size` is read from the
// files' lengths. Exits with a message on a bad command line.
Options ParseOptions(int argc, char **argv, const DataSize &defaults, int defaultReps);

// A private working folder for one benchmark: a fresh folder (in --data DIR
// when given, else in the temporary folder) holding the data, either as
// hard links to the files of DIR (`copy` false: the job only reads them, or
// replaces them by renaming), as copies, or generated anew; it becomes the
// working directory. The destructor goes back and removes the folder.
class WorkFolder
{
  public:
    WorkFolder(const Options &options, const char *job, bool copy);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    const std::string &Path() const { return path_; }

  private:
    std::string previous_;
    std::string path_;
};

double Median(std::vector<double> values);
// Peak resident memory of this process so far, KiB.
long PeakKiB();
// Seconds on the steady clock, for intervals.
double Now();

// Starts the program words[0] (searched on PATH when it has no slash) with
// the arguments after it, in this process's working directory and
// environment; its standard output goes to `stdoutFd` unless that is -1,
// its standard error to /dev/null when `quiet`. Descriptors meant for this
// process alone should be close-on-exec. `envp` (null: this process's
// environment) is the child's environment. Returns its pid, -1 on failure.
pid_t Spawn(std::vector<std::string> words, int stdoutFd, bool quiet, char *const *envp = nullptr);
// Reads `fd` to its end, then closes it.
std::string ReadAll(int fd);

// Prints the RESULT line of one job; `more` adds fields ("display=xvfb").
void PrintResult(const char *job, long rounds, double seconds, double referenceSeconds, long peakKiB,
                 const char *more = nullptr);

} // namespace benchdata
