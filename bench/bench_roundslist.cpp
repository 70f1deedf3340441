// Rounds List against `LC_ALL=C sort -r` of the same lines.
//
// The benchmarks' generated data (bench/generate.h; 100,000 rounds by 1,000
// golfers on 1,000 courses unless told otherwise). In the same run, taking
// turns:
//   - reference: the round lines of the log written to a file (once, not
//     timed), then `sort -r` of that file run as a child program in the C
//     locale, output to another file;
//   - list: from WinDlgBox of Rounds List (all rounds) until the dialog with
//     the full list has been painted once (a synchronous render of the
//     dialog window, the list box included), then scrolled to the last line
//     and painted again (timed apart).
// Prints the median times, their ratio (target: at most 2.0), the peak
// resident memory of the process, and a RESULT line for tools/bench. Runs on
// the offscreen platform unless told otherwise.
#include <QApplication>
#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "bench/generate.h"
#include "platform/pm.h"
#include "platform/pmres.h"
#include "platform/testdriver.h"
#include "resources/catalogue.h"
#include "rounds/roundrecord.h"
#include "rounds/roundslist.h"

extern char **environ;

namespace
{

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The lines the list shows, one a line, in file order. Written as they
// come, so that the process's peak memory stays the list's own.
size_t WriteLines(const char *fileName)
{
    std::FILE *out = std::fopen(fileName, "wb");
    size_t lines = 0;
    bool ok = out != nullptr;
    ReadRounds([&](const RoundRecord &round) {
        if (!ok || RoundTotal(round) == 0)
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

// One run of `sort -r` in the C locale as a child program.
double TimeSort(const char *in, const char *out)
{
    std::vector<std::string> env = {"LC_ALL=C"};
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string a0 = "sort", a1 = "-r", a2 = "-o", a3 = out, a4 = in;
    char *argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};

    auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "sort", nullptr, nullptr, argv, envp.data()) != 0) {
        std::fprintf(stderr, "cannot run sort\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "sort failed\n");
        std::exit(1);
    }
    return Seconds(start, end);
}

// The dialog's top-level widget: the active window, or else the one
// visible top-level window.
QWidget *DialogWidget()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

struct ListTimes {
    double firstPaint = 0;
    double scrolledPaint = 0;
    int items = 0;
    std::string count;
};

ListTimes TimeList()
{
    ListTimes times;
    appState.listFilled = 0;
    Clock::time_point start, painted, scrolled;
    pmtest::OnNextDialog([&](HWND dialog) {
        QWidget *widget = DialogWidget();
        if (widget)
            widget->grab(); // renders the dialog and its list now
        painted = Clock::now();
        times.items = pmtest::ItemCount(dialog, ID_ROUNDS_LIST);
        times.count = pmtest::Text(dialog, ID_ROUNDS_COUNT);
        WinSendDlgItemMsg(dialog, ID_ROUNDS_LIST, LM_SETTOPINDEX, MPFROMLONG(times.items - 1), MPVOID());
        auto scrollStart = Clock::now();
        if (widget)
            widget->grab();
        scrolled = Clock::now();
        times.scrolledPaint = Seconds(scrollStart, scrolled);
        pmtest::Click(dialog, DID_CANCEL);
    });
    start = Clock::now();
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RoundsListAllDialog, NULLHANDLE, DLG_ROUNDS_LIST_SMALL, nullptr);
    times.firstPaint = Seconds(start, painted);
    return times;
}

void FreeClosedDialog()
{
    // The ended dialog's widgets go at the next turn of the event loop;
    // free them now, so one run's list does not add to the next one's peak.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {100000, 1000, 1000}, 3);
    int restCount = options.RestCount();
    QApplication app(restCount, options.rest.data());
    WinSetProgramResources(&ProgramResources());
    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);

    benchdata::WorkFolder folder(options, "roundslist", false);
    const size_t lines = WriteLines("lines.txt");
    const long before = benchdata::PeakKiB();
    std::vector<double> sorts, firstPaints, scrolledPaints;
    bool whole = true;
    for (int run = 0; run < options.reps; ++run) {
        sorts.push_back(TimeSort("lines.txt", "sorted.txt"));
        ListTimes list = TimeList();
        FreeClosedDialog();
        firstPaints.push_back(list.firstPaint);
        scrolledPaints.push_back(list.scrolledPaint);
        whole = whole && list.items == static_cast<int>(lines) && list.count == std::to_string(lines);
        std::printf("roundslist: run %d: sort -r %.3f s, list to first paint %.3f s\n", run + 1, sorts.back(),
                    firstPaints.back());
    }
    const long after = benchdata::PeakKiB();
    const double sort = benchdata::Median(sorts), list = benchdata::Median(firstPaints);
    std::printf(
        "roundslist: %ld rounds: sort -r %.3f s, list to first paint %.3f s, ratio %.2f (target <= 2.0); "
        "scroll to end and paint %.3f s; %s; peak %ld KiB before the runs, %ld KiB after\n",
        options.size.rounds, sort, list, list / sort, benchdata::Median(scrolledPaints),
        whole ? "full list" : "LIST INCOMPLETE", before, after);
    if (!whole)
        return 1;
    benchdata::PrintResult("roundslist", options.size.rounds, list, sort, after);
    return 0;
}
