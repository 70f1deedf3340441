// The user's wait for each command of the program, cold, against references
// measured in the same run.
//
// Every run of a job is a fresh process of the whole program (its own
// StartUp() and message loop, this file's --child mode) in a private copy of
// the data folder: the data files are in the page cache, the program's
// memory is not (no allocator warmed by an earlier run). Once the main window
// has painted, the child posts the job's command as the action bar gives it
// and times it on the steady clock, which parent and child share:
//   - from the moment the command is posted,
//   - to the moment its result is on the screen and the program answers
//     input again: the dialog (or, for a print, the main window) has been
//     painted after the work was done, and the event loop has come back to
//     a timer queued behind that paint; on X11 a round trip to the server
//     follows, so the picture has reached it.
// Start-up is timed from the spawn to the main window's first paint, the
// same way. The child's peak resident memory comes from wait4.
//
// Jobs (--job):
//   startup         reference: an empty Qt window (reference_window), spawn
//                   to first paint; and the same with a menu bar and text
//   roundslist      Rounds, List with nothing chosen (every round); reference:
//                   `LC_ALL=C sort -r` of the same lines
//   roundselection  Rounds, Delete's Round Selection for golfer 0 on their
//                   home course; reference: `sort -r` of that pair's lines
//   handicap        Handicap for golfer 0 (home course chosen), to the
//                   statistics dialog; reference: a plain read of ROUNDS.DAT
//   alldata         Print, All Data, handed to a printer that takes the text
//                   and drops it; reference: a plain write of as many bytes
//                   as PRINT.DAT holds
// The list jobs also time scrolling to the last line (to its paint).
//
// The reference and the job take turns. Prints each run, the medians, their
// ratio, the largest peak memory of the job's runs against the size of
// ROUNDS.DAT, and a RESULT line for tools/bench with display= (offscreen or
// x11, from QT_QPA_PLATFORM) and data_kib= (ROUNDS.DAT).
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/plumbing.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "platform/window/qt/pmcore.h"
#include "records/roundrecord.h"
#include "reports/report.h"
#include "resources/catalogue.h"
#include "rounds/roundselection.h"
#include "rounds/roundslist.h"
#include "state/appstate.h"
#include "state/dialogs.h"

extern char **environ;

namespace fs = std::filesystem;

namespace
{

enum class Reference { Window, Sort, Read, Write };

struct Job {
    const char *name;
    USHORT command; // 0: start-up alone
    bool chooses;   // golfer 0 and their home course are chosen first
    ULONG listId;   // the list whose painted rows end the job (0: none)
    Reference reference;
    ULONG dialog = 0; // the dialog that must show the result (0: any)
};

const Job jobs[] = {
    {"startup", 0, false, 0, Reference::Window},
    {"roundslist", CMD_ROUNDS_LIST, false, ID_ROUNDS_LIST, Reference::Sort},
    {"roundselection", CMD_ROUNDS_DELETE, true, ID_ROUND_SELECTION_LIST, Reference::Sort},
    {"handicap", CMD_HANDICAP, true, 0, Reference::Read, DLG_STATISTICS},
    {"alldata", CMD_PRINT_ALL, false, 0, Reference::Write},
};

const Job *FindJob(const std::string &name)
{
    for (const Job &job : jobs)
        if (name == job.name)
            return &job;
    return nullptr;
}

// ---- the child: the program, one command, timed -------------------------------------

// Watches the paints of one widget: once it has been painted after Arm() and
// the event loop has come back (a zero timer queued behind the last paint
// fires), `settled` runs.
class PaintProbe : public QObject
{
  public:
    std::function<void()> settled;
    // Paints of `target` count from now on, when `accept` (if set) says so.
    void Arm(QWidget *target, std::function<bool()> accept = nullptr)
    {
        target_ = target;
        accept_ = std::move(accept);
        painted_ = false;
        target->update(); // coalesces with a paint already due
    }
    void Disarm() { target_ = nullptr; }

    PaintProbe()
    {
        settle_.setSingleShot(true);
        settle_.setInterval(0);
        QObject::connect(&settle_, &QTimer::timeout, this, [this] {
            if (!target_ || !painted_)
                return;
            target_ = nullptr;
            if (settled)
                settled();
        });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && target_ && watched == target_ && (!accept_ || accept_())) {
            painted_ = true;
            settle_.start();
        }
        return false;
    }

  private:
    QPointer<QWidget> target_;
    std::function<bool()> accept_;
    bool painted_ = false;
    QTimer settle_;
};

[[noreturn]] void EndChild(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status); // the measured process ends here; teardown is not timed
}

// Where the job's result is painted: a list's viewport, or the dialog.
QWidget *ResultWidget(HWND dialog, ULONG listId)
{
    QWidget *widget = pm::WidgetOf(listId ? WinWindowFromID(dialog, listId) : dialog);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        return area->viewport();
    return widget;
}

int RunChild(const Job &job, const std::string &golfer, const std::string &course)
{
    WinSetProgramResources(&ProgramResources());
    // The driver's hooks, in from SetMessageHook below on, answer any message
    // box: nobody could answer one on the offscreen platform.
    pmtest::SetDialogTimeoutForTests(10 * 60 * 1000);
    PaintProbe probe;
    double commanded = 0;
    bool commandDelivered = false;
    HWND shownDialog = NULLHANDLE;
    double shown = 0; // the dialog shown, its work done

    auto finish = [&](double done) {
        std::printf("COMMAND %.9f\nSHOWN %.9f\nDONE %.9f\nBOXES %zu\n", commanded, shown ? shown : done, done,
                    pmtest::MessageBoxes().size());
        if (shownDialog != NULLHANDLE)
            std::printf("DIALOG %u\n", static_cast<unsigned>(WinQueryWindowUShort(shownDialog, QWS_ID)));
        if (job.listId == 0)
            EndChild(0);
        const int items = pmtest::ItemCount(shownDialog, job.listId);
        std::printf("ITEMS %d\n", items);
        if (job.listId == ID_ROUNDS_LIST)
            std::printf("COUNT %s\n", pmtest::Text(shownDialog, ID_ROUNDS_COUNT).c_str());
        // Then to the last line, as far as a user can scroll.
        const double scrollStart = benchdata::Now();
        probe.settled = [scrollStart] {
            QGuiApplication::sync();
            std::printf("SCROLL %.6f\n", benchdata::Now() - scrollStart);
            EndChild(0);
        };
        probe.Arm(ResultWidget(shownDialog, job.listId));
        WinSendDlgItemMsg(shownDialog, job.listId, LM_SETTOPINDEX, MPFROMLONG(std::max(items - 1, 0)),
                          nullptr);
    };
    probe.settled = [&] {
        QGuiApplication::sync(); // on X11: the server has the picture
        finish(benchdata::Now());
    };

    bool started = false;
    pmtest::SetMessageHook([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
        if (hwnd != appState.clientWindow)
            return;
        if (msg == WM_COMMAND)
            commandDelivered = true;
        if (msg != WM_PAINT || started)
            return;
        started = true;
        QTimer::singleShot(0, [&] { // the first paint is done
            if (job.command == 0) {
                QGuiApplication::sync();
                finish(benchdata::Now());
                return;
            }
            if (job.command == CMD_PRINT_ALL) {
                // A print shows nothing but the main window painted again
                // once the report is written, spooled and removed.
                probe.Arm(pm::WidgetOf(appState.clientWindow),
                          [&] { return commandDelivered && access(PRINT_FILE, F_OK) != 0; });
            } else {
                pmtest::OnNextDialog([&](HWND dialog) {
                    shown = benchdata::Now();
                    shownDialog = dialog;
                    probe.Arm(ResultWidget(dialog, job.listId));
                });
            }
            commanded = benchdata::Now();
            WinPostMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(job.command),
                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
    });
    if (!StartUp())
        return 3;
    qApp->installEventFilter(&probe);
    if (job.chooses) {
        SetChosenGolfer(golfer.c_str());
        SetChosenCourse(course.c_str());
        RebuildStatusText();
    }
    RunMessageLoop();
    std::fprintf(stderr, "%s: the program ended before the job was done\n", job.name);
    return 4;
}

// ---- the parent: runs, references, results ---------------------------------------------

struct ChildRun {
    bool ok = false;
    double start = 0;                                      // the spawn
    std::vector<std::pair<std::string, std::string>> said; // "KEY value" lines
    long peakKiB = 0;
    double cpu = 0;
    std::string Said(const std::string &key) const
    {
        for (const auto &[k, v] : said)
            if (k == key)
                return v;
        return {};
    }
    double Number(const std::string &key) const { return std::atof(Said(key).c_str()); }
};

// Runs `argv` in the working directory with `env`, collecting its standard
// output as KEY value lines; its complaints go to our standard error unless
// `quiet`.
ChildRun RunChild(std::vector<std::string> words, const std::vector<std::string> &env, bool quiet)
{
    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> envCopy = env;
    std::vector<char *> envp;
    for (std::string &e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    run.start = benchdata::Now();
    const pid_t child = benchdata::Spawn(std::move(words), out[1], quiet, envp.data());
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    const std::string text = benchdata::ReadAll(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double end = benchdata::Now();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t eol = text.find('\n', at);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(at, eol - at);
        const std::size_t blank = line.find(' ');
        run.said.emplace_back(line.substr(0, blank),
                              blank == std::string::npos ? "" : line.substr(blank + 1));
        at = eol + 1;
    }
    if (run.Said("END").empty())
        run.said.emplace_back("END", std::to_string(end));
    return run;
}

std::vector<std::string> Environment(const std::vector<std::string> &overrides)
{
    std::vector<std::string> env = overrides;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(overrides.begin(), overrides.end(),
                         [&](const std::string &o) { return o.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    return env;
}

// The lines a list job shows, one a line, in file order; their number.
long WriteLines(const Job &job, const std::string &golfer, const std::string &course, const char *fileName)
{
    std::FILE *out = std::fopen(fileName, "wb");
    long lines = 0;
    bool ok = out != nullptr;
    ForEachRound([&](const RoundRecord &round) {
        const bool listed = job.chooses
                                ? RoundGolferIs(round, golfer.c_str()) && RoundCourseIs(round, course.c_str())
                                : RoundTotal(round) != 0;
        if (!ok || !listed)
            return;
        const std::string line = FormatRoundLine(round) + '\n';
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
        ++lines;
    });
    if (!out || std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", fileName);
        std::exit(1);
    }
    return lines;
}

constexpr std::size_t BLOCK = 1 << 20;

double TimeRead(const char *fileName)
{
    std::vector<char> buffer(BLOCK);
    const double start = benchdata::Now();
    const int fd = open(fileName, O_RDONLY);
    long long total = 0;
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer.data(), buffer.size())) > 0;)
        total += n;
    if (fd >= 0)
        close(fd);
    const double end = benchdata::Now();
    return total >= 0 ? end - start : 0;
}

double TimeWrite(std::size_t bytes)
{
    std::vector<char> buffer(BLOCK, 'x');
    const double start = benchdata::Now();
    const int fd = open("PLAIN.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    for (std::size_t at = 0; ok && at < bytes; at += BLOCK) {
        const std::size_t n = std::min(BLOCK, bytes - at);
        ok = write(fd, buffer.data(), n) == static_cast<ssize_t>(n);
    }
    if (fd >= 0)
        close(fd);
    const double end = benchdata::Now();
    std::remove("PLAIN.DAT");
    return ok ? end - start : -1;
}

// The size of the All Data report of this folder.
std::size_t ReportBytes(int argc, char **argv)
{
    QApplication app(argc, argv); // the report shows the wait pointer
    const ReportFileResult result = WriteReportFile(ReportKind::AllData);
    struct stat st {
    };
    const bool ok = result.rc == NO_ERROR && stat(PRINT_FILE, &st) == 0;
    std::remove(PRINT_FILE);
    if (!ok) {
        std::fprintf(stderr, "the report could not be written\n");
        std::exit(1);
    }
    return static_cast<std::size_t>(st.st_size);
}

// A printer that takes the text and drops it, first on the children's PATH.
std::string FakePrinterFolder()
{
    const fs::path bin = fs::current_path() / "fake-bin";
    fs::create_directories(bin);
    const fs::path lp = bin / "lp";
    std::FILE *out = std::fopen(lp.c_str(), "w");
    if (!out || std::fputs("#!/bin/sh\nexec cat >/dev/null\n", out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", lp.c_str());
        std::exit(1);
    }
    fs::permissions(lp, fs::perms::owner_all);
    return bin.string();
}

std::string DisplayName()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "xcb", 3) == 0)
        return "x11";
    return platform ? platform : "offscreen";
}

int RunParent(const Job &job, benchdata::Options &options)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string referenceWindow = (self.parent_path() / "reference_window").string();
    const std::string golfer = benchdata::GolferName(0);
    const std::string course = benchdata::CourseName(benchdata::HomeCourse(0, options.size.courses));
    benchdata::WorkFolder folder(options, job.name, false);
    // A desktop session has a runtime folder; without one Qt says so at
    // every start.
    const std::string runtime = folder.Path() + "/runtime";
    if (!std::getenv("XDG_RUNTIME_DIR") && mkdir(runtime.c_str(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    long expected = 0;
    std::size_t reportBytes = 0;
    if (job.reference == Reference::Sort)
        expected = WriteLines(job, golfer, course, "lines.txt");
    if (job.reference == Reference::Write)
        reportBytes = ReportBytes(options.RestCount(), options.rest.data());
    const std::string path =
        "PATH=" + FakePrinterFolder() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    const std::vector<std::string> env = Environment({path}), sortEnv = Environment({"LC_ALL=C"});
    const std::vector<std::string> childWords = {self.string(), "--child",  job.name, "--golfer",
                                                 golfer,        "--course", course};
    struct stat data {
    };
    stat(ROUNDS_FILE, &data);

    std::vector<double> times, references, texts, scrolls, cpus;
    long peak = 0;
    bool ok = true;
    for (int r = 0; r < options.reps && ok; ++r) {
        // The data files in the page cache, as after any earlier use.
        TimeRead(ROUNDS_FILE);
        double reference = 0, text = 0;
        auto runReference = [&] {
            switch (job.reference) {
            case Reference::Window: {
                const ChildRun empty = RunChild({referenceWindow}, env, true);
                const ChildRun withText = RunChild({referenceWindow, "--text"}, env, true);
                ok = ok && empty.ok && withText.ok;
                reference = empty.Number("PAINTED") - empty.start;
                text = withText.Number("PAINTED") - withText.start;
                break;
            }
            case Reference::Sort: {
                const ChildRun sort =
                    RunChild({"sort", "-r", "-o", "sorted.txt", "lines.txt"}, sortEnv, false);
                ok = ok && sort.ok;
                reference = sort.Number("END") - sort.start;
                break;
            }
            case Reference::Read:
                reference = TimeRead(ROUNDS_FILE);
                break;
            case Reference::Write:
                reference = TimeWrite(reportBytes);
                ok = ok && reference > 0;
                break;
            }
        };
        if (r % 2 == 0)
            runReference();
        const ChildRun run = RunChild(childWords, env, false);
        if (r % 2 != 0)
            runReference();
        const double done = run.Number("DONE");
        const double from = job.command == 0 ? run.start : run.Number("COMMAND");
        bool whole = run.ok && done > from && run.Said("BOXES") == "0" &&
                     (job.dialog == 0 || run.Said("DIALOG") == std::to_string(job.dialog));
        if (job.listId != 0) {
            whole = whole && run.Number("ITEMS") == static_cast<double>(expected);
            if (job.listId == ID_ROUNDS_LIST)
                whole = whole && run.Said("COUNT") == std::to_string(expected);
        }
        if (!whole) {
            std::fprintf(
                stderr,
                "%s: run %d did not do the whole job (dialog %s, items %s of %ld, count %s, boxes %s)\n",
                job.name, r + 1, run.Said("DIALOG").c_str(), run.Said("ITEMS").c_str(), expected,
                run.Said("COUNT").c_str(), run.Said("BOXES").c_str());
            ok = false;
            break;
        }
        times.push_back(done - from);
        references.push_back(reference);
        texts.push_back(text);
        scrolls.push_back(run.Number("SCROLL"));
        cpus.push_back(run.cpu);
        peak = std::max(peak, run.peakKiB);
        std::printf("%s: run %d: %.3f s (%.3f s to the dialog shown; process %.3f s of processor, peak %ld "
                    "KiB), reference %.3f s\n",
                    job.name, r + 1, times.back(), run.Number("SHOWN") - from, run.cpu, run.peakKiB,
                    reference);
    }
    if (!ok)
        return 1;
    const double time = benchdata::Median(times), reference = benchdata::Median(references);
    const std::string display = DisplayName();
    const double dataKiB = static_cast<double>(data.st_size) / 1024;
    std::printf("%s on %s: %ld rounds: %.3f s against %.3f s, ratio %.2f; peak %ld KiB = %.2f x ROUNDS.DAT "
                "(%.0f KiB); whole process %.3f s of processor",
                job.name, display.c_str(), options.size.rounds, time, reference, time / reference, peak,
                dataKiB > 0 ? static_cast<double>(peak) / dataKiB : 0.0, dataKiB, benchdata::Median(cpus));
    if (job.listId != 0)
        std::printf("; %ld lines; scroll to the end and paint %.4f s", expected, benchdata::Median(scrolls));
    std::printf("\n");
    const std::string extra =
        "display=" + display + " data_kib=" + std::to_string(static_cast<long>(dataKiB));
    benchdata::PrintResult(job.name, options.size.rounds, time, reference, peak, extra.c_str());
    if (job.reference == Reference::Window)
        benchdata::PrintResult("startup_text", 0, time, benchdata::Median(texts), peak, extra.c_str());
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: bench_cold --job startup|roundslist|roundselection|handicap|alldata "
                         "[--data DIR | --rounds N --golfers G --courses C] [--reps R]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const Job *job = FindJob(argv[2]);
        std::string golfer, course;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--golfer") == 0)
                golfer = argv[i + 1];
            else if (std::strcmp(argv[i], "--course") == 0)
                course = argv[i + 1];
        }
        return job ? RunChild(*job, golfer, course) : Usage();
    }
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {100000, 1000, 1000}, 5);
    const Job *job = nullptr;
    for (int i = 1; i + 1 < options.RestCount(); ++i)
        if (std::strcmp(options.rest[static_cast<std::size_t>(i)], "--job") == 0)
            job = FindJob(options.rest[static_cast<std::size_t>(i) + 1]);
    if (!job)
        return Usage();
    return RunParent(*job, options);
}
