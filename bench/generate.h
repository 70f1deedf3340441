// Data and plumbing shared by the benchmarks.
//
// The generator writes the three data files of a working directory with a
// fixed seed, so every benchmark and every run sees the same bytes for the
// same sizes: golfers with a skill each, playing on courses with plausible
// ratings, slopes, lengths and pars, rounds scored hole by hole around par
// (about one in ten a nine-hole round), dated over eight years in log
// order with the odd round entered a little late. A few golfers play most
// of the rounds (golfer 0 about one in eight at 1,000 golfers), as in the
// log of a club player and the people they play with. Records are built
// with the program's record types and its own name helpers and written in
// blocks.
//
// The plumbing: the common command line of the benchmarks (--data DIR to
// use data made once, or the sizes to generate), a private working folder
// for one run, medians, peak memory, and the one machine-readable line
// every benchmark prints per result:
//   RESULT job=<name> rounds=<n> time=<seconds> reference=<seconds>
//          ratio=<time/reference> peak_kib=<peak resident memory> [more fields]
// tools/bench collects these lines into its table.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct RoundRecord;

namespace benchdata
{

constexpr unsigned SEED = 19950614;

struct DataSize {
    long rounds = 100000;
    int golfers = 1000;
    int courses = 1000;
};

// The name of golfer i (0 <= i): "First Last", unique for every i, at most
// 34 characters. Golfer 0 plays the most rounds, then golfer 1 ...
std::string GolferName(int i);
// The name of course i (0 <= i): unique for every i, at most 29 characters.
std::string CourseName(int i);
// The course golfer i plays most often (about two rounds in five).
int HomeCourse(int golfer, int courses);

// Writes GOLFER.DAT, COURSE.DAT and ROUNDS.DAT of `size` into the existing
// folder `dir`. Returns an empty text, or what went wrong.
std::string GenerateData(const std::string &dir, const DataSize &size, unsigned seed = SEED);

// The rounds GenerateData writes, in log order, handed to `step` one by
// one (for benchmarks that want the records without the file).
void GenerateRounds(const DataSize &size, unsigned seed,
                    const std::function<void(const RoundRecord &)> &step);

// ---- plumbing ------------------------------------------------------------------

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
