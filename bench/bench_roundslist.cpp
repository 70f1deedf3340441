// Rounds List against `LC_ALL=C sort -r` of the same lines.
//
// For each size (100,000 and 1,000,000 rounds by default; other sizes as
// arguments) a log is generated with a fixed seed (records built by the
// round record code, written in one go), and then, in the same run:
//   - reference: the round lines of the log written to a file, then
//     `sort -r` of that file run as a child program in the C locale (best of
//     three runs), output to another file;
//   - list: from WinDlgBox of Rounds List (all rounds) until the dialog with
//     the full list has been painted once (a synchronous render of the
//     dialog window, the list box included), then scrolled to the last line
//     and painted again.
// Prints both times, their ratio (target: at most about 2) and the peak
// resident memory. Runs on the offscreen platform unless told otherwise.
#include <QApplication>
#include <QWidget>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/appstate.h"
#include "platform/dos.h"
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
constexpr unsigned SEED = 19950614;
constexpr int GOLFERS = 200;
constexpr int COURSES = 300;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

long PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A log of `rounds` rounds of many golfers and courses over thirty years,
// written as ROUNDS.DAT in the working directory.
void GenerateLog(int rounds)
{
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> golfer(1, GOLFERS), course(1, COURSES), year(0, 29), month(1, 12),
        day(1, 28), score(2, 9);
    std::string log;
    log.reserve(static_cast<size_t>(rounds) * sizeof(RoundRecord));
    char text[40];
    for (int i = 0; i < rounds; ++i) {
        RoundRecord round{};
        std::snprintf(text, sizeof text, "Golfer %03d", golfer(random));
        PutRoundGolfer(round, text);
        std::snprintf(text, sizeof text, "Course %03d Links", course(random));
        PutRoundCourse(round, text);
        std::snprintf(round.date, sizeof round.date, "%02d/%02d/%02d", (90 + year(random)) % 100,
                      month(random), day(random));
        for (auto &cell : round.score)
            cell[0] = static_cast<char>('0' + score(random));
        log.append(reinterpret_cast<const char *>(&round), sizeof round);
    }
    HFILE file = NULLHANDLE;
    ULONG action = 0, written = 0;
    DosOpen(ROUNDS_FILE, &file, &action, 0, FILE_NORMAL,
            OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
            OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
    if (DosWrite(file, log.data(), static_cast<ULONG>(log.size()), &written) != NO_ERROR ||
        written != log.size()) {
        std::fprintf(stderr, "cannot write %s\n", ROUNDS_FILE);
        std::exit(1);
    }
    DosClose(file);
}

// The lines the list shows, one a line, in file order.
size_t WriteLines(const char *fileName)
{
    std::string text;
    size_t lines = 0;
    ReadRounds([&](const RoundRecord &round) {
        if (RoundTotal(round) == 0)
            return;
        text += FormatRoundLine(round);
        text += '\n';
        ++lines;
    });
    std::FILE *out = std::fopen(fileName, "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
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

void RunSize(int rounds)
{
    GenerateLog(rounds);
    size_t lines = WriteLines("lines.txt");
    double sortBest = 1e9;
    for (int run = 0; run < 3; ++run)
        sortBest = std::min(sortBest, TimeSort("lines.txt", "sorted.txt"));
    ListTimes list = TimeList();
    bool whole = list.items == static_cast<int>(lines) && list.count == std::to_string(lines);
    std::printf("%8d rounds: sort -r %.3f s, list to first paint %.3f s, ratio %.2f; scroll to end and paint "
                "%.3f s; %s; peak %ld MiB\n",
                rounds, sortBest, list.firstPaint, list.firstPaint / sortBest, list.scrolledPaint,
                whole ? "full list" : "LIST INCOMPLETE", PeakMiB());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WinSetProgramResources(&ProgramResources());
    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};

    std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tallivar-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a temporary directory\n");
        return 1;
    }
    std::filesystem::path dir = pattern;
    std::filesystem::current_path(dir);
    for (int rounds : sizes)
        if (rounds > 0)
            RunSize(rounds);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    return 0;
}
