// A day of dialogs: Golfer Addition and Rounds List (100 rounds) opened and
// ended 1,000 times each through the program's own main window, on a real X
// server (a private Xvfb), measuring what is left afterwards.
//
//     bench_dialogs [--cycles N]
//
// The parent starts Xvfb on a display it picks itself (-displayfd) and runs
// each job in a fresh child process of its own (this program, --child JOB):
//   - job: the program's StartUp(), then N times the menu command (WM_COMMAND
//     to the main window), the dialog built, shown and mapped on the X
//     server, ended with Escape through the GUI test driver; after 20 warm-up
//     cycles, the growth of the resident memory (VmRSS) and of the X windows
//     on the display (`xwininfo -root -tree`) over the N cycles;
//   - reference, in the same child after the job: N times a plain Qt dialog
//     with the same kinds of widgets (two fields and two buttons; a list of
//     100 lines, a field and a button) made, shown, hidden and deleted.
// Targets: resident memory grows by less than 2 MB, and no X window is left.
// Prints, per job, a RESULT line for tools/bench with growth_kib= and
// windows_left=.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/plumbing.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

namespace
{

constexpr int WARM_UP = 20;
constexpr long GROWTH_TARGET_KIB = 2048;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs `words` and returns its standard output; empty when it failed.
std::string Output(const std::vector<std::string> &words)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t child = benchdata::Spawn(words, out[1], false);
    close(out[1]);
    const std::string text = benchdata::ReadAll(out[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return text;
}

// The windows on the display, as `xwininfo -root -tree` lists them.
long XWindows()
{
    const std::string tree = Output({"xwininfo", "-root", "-tree"});
    if (tree.empty())
        return -1;
    std::istringstream lines(tree);
    long windows = 0;
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = line.find_first_not_of(' ');
            at != std::string::npos && line.compare(at, 2, "0x") == 0)
            ++windows;
    return windows;
}

// A plain Qt dialog like the job's, made, shown, hidden and deleted.
void ReferenceDialog(bool list)
{
    auto *dialog = new QDialog;
    auto *layout = new QVBoxLayout(dialog);
    if (list) {
        auto *lines = new QListWidget;
        for (int i = 0; i < 100; ++i)
            lines->addItem(
                QString("95/06/%1 -  4  5  3  4  4  5  3  4  4  5  4  3  4  5  4  3  4  5 =  73").arg(i));
        layout->addWidget(lines);
        layout->addWidget(new QLineEdit("100"));
        layout->addWidget(new QPushButton("Cancel"));
    } else {
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QPushButton("OK"));
        layout->addWidget(new QPushButton("Cancel"));
    }
    dialog->show();
    QCoreApplication::processEvents();
    dialog->hide();
    delete dialog;
    QCoreApplication::processEvents();
}

int RunChild(const std::string &job, int cycles)
{
    const bool list = job == "dialogs_roundslist";
    const benchdata::Options options = benchdata::ParseOptions(
        1, std::vector<char *>{const_cast<char *>("bench_dialogs"), nullptr}.data(), {100, 10, 10}, 1);
    benchdata::WorkFolder folder(options, job.c_str(), false);
    WinSetProgramResources(&ProgramResources());
    if (!StartUp())
        return 3;
    pmtest::SetDialogTimeoutForTests(10000);
    const USHORT command = list ? CMD_ROUNDS_LIST : CMD_GOLFER_ADD;
    int opened = 0;
    auto cycle = [&] {
        pmtest::OnNextDialog([&opened](HWND dialog) {
            ++opened;
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
        WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pmtest::Flush();
    };
    for (int i = 0; i < WARM_UP; ++i)
        cycle();
    const long residentBefore = ResidentKiB();
    const long windowsBefore = XWindows();
    const double start = benchdata::Now();
    for (int i = 0; i < cycles; ++i)
        cycle();
    const double seconds = benchdata::Now() - start;
    const long residentAfter = ResidentKiB();
    const long windowsAfter = XWindows();
    TearDown();
    if (opened != WARM_UP + cycles || !pmtest::Failures().empty() || windowsBefore < 0) {
        std::fprintf(stderr, "%s: %d of %d dialogs opened and ended%s\n", job.c_str(), opened,
                     WARM_UP + cycles, windowsBefore < 0 ? "; xwininfo could not list the windows" : "");
        return 4;
    }

    const double referenceStart = benchdata::Now();
    for (int i = 0; i < cycles; ++i)
        ReferenceDialog(list);
    const double reference = benchdata::Now() - referenceStart;

    const long growth = residentAfter - residentBefore;
    const long left = windowsAfter - windowsBefore;
    std::printf(
        "%s: %d opens and closes in %.3f s (a plain Qt dialog: %.3f s); resident memory %ld -> %ld KiB "
        "(growth %ld KiB, target < %ld); X windows %ld -> %ld (left %ld, target 0)\n",
        job.c_str(), cycles, seconds, reference, residentBefore, residentAfter, growth, GROWTH_TARGET_KIB,
        windowsBefore, windowsAfter, left);
    std::printf("RESULT job=%s rounds=%d time=%.6f reference=%.6f ratio=%.3f peak_kib=%ld growth_kib=%ld "
                "windows_left=%ld\n",
                job.c_str(), list ? 100 : 0, seconds, reference, reference > 0 ? seconds / reference : 0.0,
                benchdata::PeakKiB(), growth, left);
    return 0;
}

// Starts Xvfb on a display it picks; returns its pid, 0 on failure. Xvfb
// writes the number to `displayPipe` once it accepts connections, in more
// than one write: the pipe stays open while it runs (a write to a closed
// pipe would end it).
pid_t StartXvfb(std::string &display, int &displayPipe)
{
    // The read end is this process's alone; Xvfb gets the write end.
    int fd[2];
    if (pipe(fd) != 0)
        return 0;
    fcntl(fd[0], F_SETFD, FD_CLOEXEC);
    const pid_t xvfb = benchdata::Spawn(
        {"Xvfb", "-displayfd", std::to_string(fd[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, -1,
        true);
    close(fd[1]);
    displayPipe = fd[0];
    if (xvfb < 0)
        return 0;
    std::string number;
    char c = 0;
    while (number.size() < 16 && read(fd[0], &c, 1) == 1 && c != '\n')
        number += c;
    if (number.empty()) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        return 0;
    }
    display = ":" + number;
    return xvfb;
}

} // namespace

int main(int argc, char **argv)
{
    int cycles = 1000;
    std::string child;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cycles" && i + 1 < argc)
            cycles = std::atoi(argv[++i]);
        else if (arg == "--child" && i + 1 < argc)
            child = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--cycles N]\n", argv[0]);
            return 2;
        }
    }
    if (!child.empty()) {
        QApplication app(argc, argv);
        return RunChild(child, cycles);
    }

    std::string display;
    int displayPipe = -1;
    const pid_t xvfb = StartXvfb(display, displayPipe);
    if (xvfb == 0) {
        std::fprintf(stderr, "bench_dialogs: Xvfb could not be started (is xvfb installed?)\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    int failed = 0;
    for (const char *job : {"dialogs_golferadd", "dialogs_roundslist"}) {
        const pid_t pid =
            benchdata::Spawn({self, "--cycles", std::to_string(cycles), "--child", job}, -1, false);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_dialogs: %s failed\n", job);
            failed = 1;
        }
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    close(displayPipe);
    return failed;
}
