// The benchmarks' common plumbing (bench/plumbing.h): the command line, the
// working folder, medians, peak memory, child programs and the RESULT line.
// POSIX: the benchmarks are Linux programs.
#include "bench/plumbing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "records/records.h"
#include "records/roundrecord.h"

// Turns a benchmark's arguments into sizes and a data source, puts the process inside a disposable
// folder holding the files, and supplies the timing, child process and output helpers used around
// a measurement. The Options from ParseOptions steer WorkFolder: an empty `data` means generated
// files, otherwise links or copies. Bad arguments exit with status 2 and failed set-up with 1,
// while Spawn reports failure to its caller. WorkFolder changes the directory of the whole
// process, so relative paths, and children from Spawn, depend on its lifetime.
extern char **environ;

namespace fs = std::filesystem;

namespace benchdata
{

Options ParseOptions(int argc, char **argv, const DataSize &defaults, int defaultReps)
{
    Options options;
    options.size = defaults;
    options.reps = defaultReps;
    options.rest.push_back(argv[0]);
    // Moves the caller's `i` onto the value, so the main loop does not see it again as an
    // argument.
    auto value = [&](int &i) -> const char * {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], argv[i]);
            std::exit(2);
        }
        return argv[++i];
    };
    auto number = [&](int &i, long low) {
        const char *text = value(i);
        char *end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // Rejects empty text and trailing characters such as "12x". value() has already moved `i`,
        // so the option's name is at argv[i - 1].
        if (end == text || *end != '\0' || n < low) {
            std::fprintf(stderr, "%s: bad number for %s: %s\n", argv[0], argv[i - 1], text);
            std::exit(2);
        }
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data")
            options.data = value(i);
        else if (arg == "--rounds")
            options.size.rounds = number(i, 0);
        else if (arg == "--golfers")
            options.size.golfers = static_cast<int>(number(i, 1));
        else if (arg == "--courses")
            options.size.courses = static_cast<int>(number(i, 1));
        else if (arg == "--reps")
            options.reps = static_cast<int>(number(i, 1));
        else
            options.rest.push_back(argv[i]);
    }
    if (!options.data.empty()) {
        std::error_code error;
        const auto length = [&](const char *name, std::size_t recordSize) {
            const auto bytes = fs::file_size(fs::path(options.data) / name, error);
            if (error) {
                std::fprintf(stderr, "%s: no %s in %s\n", argv[0], name, options.data.c_str());
                std::exit(2);
            }
            // Whole records only: the division drops an incomplete one at the end.
            return static_cast<long>(bytes / recordSize);
        };
        // Runs after the loop, so the files' sizes win over --rounds, --golfers and --courses
        // wherever these stand.
        options.size.rounds = length(ROUNDS_FILE, sizeof(RoundRecord));
        options.size.golfers = static_cast<int>(length(GOLFER_FILE, sizeof(GolferRecord)));
        options.size.courses = static_cast<int>(length(COURSE_FILE, sizeof(CourseRecord)));
    }
    options.rest.push_back(nullptr);
    return options;
}

WorkFolder::WorkFolder(const Options &options, const char *job, bool copy)
{
    previous_ = fs::current_path().string();
    const fs::path base = options.data.empty() ? fs::temp_directory_path() : fs::path(options.data);
    std::string pattern = (base / (std::string("tallivar-") + job + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so `pattern` must be writable and afterwards holds the
    // real name.
    if (!mkdtemp(pattern.data())) {
        std::perror("cannot make a working folder");
        std::exit(1);
    }
    path_ = pattern;
    std::string problem;
    if (options.data.empty()) {
        problem = GenerateData(path_, options.size);
    } else {
        for (const char *name : {GOLFER_FILE, COURSE_FILE, ROUNDS_FILE}) {
            const fs::path from = fs::path(options.data) / name, to = fs::path(path_) / name;
            std::error_code error;
            if (!copy)
                fs::create_hard_link(from, to, error);
            // A refused hard link, for example on a file system without them, falls back to a
            // copy.
            if (copy || error) {
                error.clear();
                fs::copy_file(from, to, error);
            }
            if (error)
                problem = "cannot put " + from.string() + " into the working folder: " + error.message();
            // Copies go to the disk now, not while the job runs.
            const int fd = copy ? open(to.c_str(), O_RDONLY) : -1;
            if (fd >= 0) {
                fsync(fd);
                close(fd);
            }
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        // std::exit does not unwind the constructor and no destructor runs for this object, so the
        // folder is removed here.
        fs::remove_all(path_);
        std::exit(1);
    }
    fs::current_path(path_);
}

WorkFolder::~WorkFolder()
{
    std::error_code error;
    // Going back comes first: with a relative --data, path_ is relative too and resolves only from
    // the previous directory. The error_code overloads report failures without throwing from the
    // destructor.
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Sorted 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5; three values give the one at index 1.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in KiB. It is a high-water mark, so earlier work in this process
    // counts too, but children do not.
    return usage.ru_maxrss;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

pid_t Spawn(std::vector<std::string> words, int stdoutFd, bool quiet, char *const *envp)
{
    std::vector<char *> argv;
    // The pointers refer into `words`, the function's own copy, which outlives the posix_spawnp
    // call.
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    // On a pipe this ends only once every write end is closed, so the caller must close its own
    // first.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

void PrintResult(const char *job, long rounds, double seconds, double referenceSeconds, long peakKiB,
                 const char *more)
{
    std::printf("RESULT job=%s rounds=%ld time=%.6f reference=%.6f ratio=%.3f peak_kib=%ld%s%s\n", job,
                rounds, seconds, referenceSeconds, referenceSeconds > 0 ? seconds / referenceSeconds : 0.0,
                peakKiB, more ? " " : "", more ? more : "");
    // Piped output is block-buffered, so the flush hands the line over at once.
    std::fflush(stdout);
}

} // namespace benchdata
