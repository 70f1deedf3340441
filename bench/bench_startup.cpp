// Start-up to the first paint of the main window, against an empty Qt
// window's start-up to its first paint.
//
// Each measurement is a child process started from nothing (posix_spawn),
// on the offscreen platform, in an empty working directory: the time runs
// from just before the spawn until the child has painted its window once,
// read on the system's monotonic clock, which parent and child share. The
// child writes that instant to its standard output ("PAINTED <seconds>")
// and its peak memory comes from wait4.
//   - job (this program with --child): the program's own StartUp() from
//     app/startup.h, then its message loop; the GUI test driver's message
//     hook sees the client's first WM_PAINT and posts WM_QUIT, so the loop
//     ends once that paint is done. The help library lies beside this
//     program (the build puts it there), as beside the real one.
//   - reference (bench_startup_reference, this file built with
//     BENCH_STARTUP_REFERENCE): QApplication and a plain QWidget of the main
//     window's size, shown, quitting after its first paint.
//   - for scale, the same with a menu bar and a line of text (--text): any
//     window that shows text has Qt build its font database (fontconfig
//     reading its configuration) before the first paint, which the empty
//     window never needs.
// The three take turns, so that other work on the machine disturbs them
// alike. Prints the median times, the ratios (target against the empty
// window: at most 1.3), the job's peak memory, and RESULT lines for
// tools/bench (job=startup, and job=startup_text for the window with text).
#ifdef BENCH_STARTUP_REFERENCE

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

class EmptyWindow : public QWidget
{
  public:
    bool withText = false;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (withText)
            painter.drawText(20, 200, "Golfer not choosen @ Course not choosen");
        if (!painted) {
            painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  private:
    bool painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.withText = argc == 2 && std::strcmp(argv[1], "--text") == 0;
    if (window.withText) {
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new QMenuBar;
        for (const char *title : {"Golfer", "Course", "Rounds", "Print", "Handicap", "Help"})
            bar->addMenu(title)->addAction("Add");
        layout->setMenuBar(bar);
    }
    window.setWindowTitle("Reference");
    window.resize(630, 470); // the main window's size
    window.show();
    app.exec();
    const double end =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("PAINTED %.9f\n", end);
    return 0;
}

#else

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/appstate.h"
#include "app/startup.h"
#include "bench/generate.h"
#include "platform/pm.h"
#include "platform/pmres.h"
#include "platform/testdriver.h"
#include "resources/catalogue.h"

namespace
{

// The child: the program's start-up until the client's first paint is done.
int RunProgramChild()
{
    WinSetProgramResources(&ProgramResources());
    bool painted = false;
    pmtest::SetMessageHook([&painted](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
        if (msg == WM_PAINT && !painted && hwnd == appState.clientWindow) {
            painted = true;
            WinPostMsg(appState.clientWindow, WM_QUIT, nullptr, nullptr); // delivered after this paint
        }
    });
    if (!StartUp())
        return 3;
    RunMessageLoop();
    const double end = benchdata::Now();
    // A message box at start-up (help not found) would be a different start.
    if (!painted || !pmtest::MessageBoxes().empty()) {
        std::fprintf(stderr, "startup: %s\n", painted ? "start-up showed a message box" : "no paint");
        return 4;
    }
    std::printf("PAINTED %.9f\n", end);
    std::fflush(stdout);
    TearDown();
    return 0;
}

struct ChildRun {
    double seconds = -1; // spawn to painted; negative on failure
    long peakKiB = 0;
};

// Starts `program` with `args` in `folder` and reads when it painted. The
// references' own complaints (Qt warnings) are dropped; the program's show.
ChildRun RunChild(const std::string &program, const std::vector<std::string> &args, const std::string &folder,
                  bool quiet)
{
    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder); // the child starts here
    const double start = benchdata::Now();
    const pid_t child = benchdata::Spawn(words, out[1], quiet);
    std::filesystem::current_path(previous);
    close(out[1]);
    const std::string text = benchdata::ReadAll(out[0]);
    if (child < 0)
        return run;

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double painted = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "PAINTED %lf", &painted) == 1) {
        run.seconds = painted - start;
        run.peakKiB = usage.ru_maxrss;
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0)
        return RunProgramChild();

    const benchdata::Options options = benchdata::ParseOptions(argc, argv, {0, 1, 1}, 9);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string reference = (self.parent_path() / "bench_startup_reference").string();

    std::string folder = (std::filesystem::temp_directory_path() / "tallivar-startup-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("cannot make a working folder");
        return 1;
    }
    // A desktop session has a runtime folder; without one Qt says so on
    // every start.
    const std::string runtime = folder + "/runtime";
    if (!std::getenv("XDG_RUNTIME_DIR") && mkdir(runtime.c_str(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string start = folder + "/start"; // the children's working directory
    mkdir(start.c_str(), 0700);

    // Three kinds of start, in turns that rotate which goes first.
    const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
        {self.string(), {"--child"}}, {reference, {}}, {reference, {"--text"}}};
    std::vector<double> times[3], peaks;
    bool ok = true;
    for (int r = 0; r < options.reps && ok; ++r) {
        double run[3];
        for (int k = 0; k < 3; ++k) {
            const int kind = (r + k) % 3;
            const ChildRun child = RunChild(kinds[kind].first, kinds[kind].second, start, kind != 0);
            ok = ok && child.seconds > 0;
            run[kind] = child.seconds;
            if (kind == 0)
                peaks.push_back(static_cast<double>(child.peakKiB));
        }
        for (int kind = 0; kind < 3; ++kind)
            times[kind].push_back(run[kind]);
        std::printf("startup: run %d: program %.4f s, empty Qt window %.4f s, Qt window with text %.4f s\n",
                    r + 1, run[0], run[1], run[2]);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "startup: a child did not paint (see above)\n");
        return 1;
    }
    const double job = benchdata::Median(times[0]), empty = benchdata::Median(times[1]),
                 text = benchdata::Median(times[2]);
    const long peak = static_cast<long>(benchdata::Median(peaks));
    std::printf(
        "startup: to the first paint: program %.4f s / empty Qt window %.4f s = %.2f (target <= 1.3); "
        "/ Qt window with a menu bar and text %.4f s = %.2f; program's peak memory %ld KiB\n",
        job, empty, job / empty, text, job / text, peak);
    benchdata::PrintResult("startup", 0, job, empty, peak);
    benchdata::PrintResult("startup_text", 0, job, text, peak);
    return 0;
}

#endif
