// The list box with many round lines, against sorting the same lines.
//
// For each size (100,000 lines by default; other sizes as arguments) the
// round lines of the benchmarks' generated rounds (bench/generate.h, 1,000
// golfers on 1,000 courses), shuffled with a fixed seed. Then, in the same
// run:
//   - reference: std::sort of the lines, descending (best of three);
//   - list: a dialog with one list box is opened, every line inserted with
//     LM_INSERTITEM at LIT_SORTDESCENDING, and the dialog rendered once with
//     the full list (a synchronous paint), then scrolled to the last line
//     and rendered again.
// Prints both times and their ratio and a RESULT line for each size (time:
// inserted and painted; reference: the sort), and checks the list's order.
// Runs on the offscreen platform unless told otherwise.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "records/roundrecord.h"

namespace
{

using Clock = std::chrono::steady_clock;
constexpr ULONG DLG_BENCH = 1;
constexpr ULONG ID_LINES = 10;

const DlgItemTemplate items[] = {
    {WC_LISTBOX, ID_LINES, "", WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL, 8, 29, 374, 90, "2.System VIO"},
    {WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 6, 3, 43, 20, nullptr},
};
const DlgTemplate dialogs[] = {
    {DLG_BENCH, "Rounds List", FCF_TITLEBAR | FCF_SYSMENU, WS_VISIBLE | FS_DLGBORDER, 0, 0, 390, 127, items,
     std::size(items)},
};
const ResourceCatalogue catalogue = {
    nullptr, 0, dialogs, std::size(dialogs), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::vector<std::string> Lines(int count)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    benchdata::GenerateRounds({count, 1000, 1000}, benchdata::SEED,
                              [&](const RoundRecord &round) { lines.push_back(FormatRoundLine(round)); });
    std::mt19937 random(benchdata::SEED);
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

QWidget *DialogWidget()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QLatin1String("Rounds List"))
            return widget;
    return nullptr;
}

bool RunSize(int count)
{
    std::vector<std::string> lines = Lines(count);
    double sortBest = 1e9;
    std::vector<std::string> sorted;
    for (int run = 0; run < 3; ++run) {
        sorted = lines;
        auto start = Clock::now();
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        sortBest = std::min(sortBest, Seconds(start, Clock::now()));
    }

    double fill = 0, painted = 0, scrolled = 0;
    bool ordered = true;
    pmtest::OnNextDialog([&](HWND dialog) {
        HWND list = WinWindowFromID(dialog, ID_LINES);
        auto start = Clock::now();
        for (const std::string &line : lines)
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTDESCENDING)),
                       MPFROMP(line.c_str()));
        auto filled = Clock::now();
        if (QWidget *w = DialogWidget())
            w->grab();
        auto shown = Clock::now();
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(static_cast<ULONG>(count - 1)), nullptr);
        if (QWidget *w = DialogWidget())
            w->grab();
        auto end = Clock::now();
        fill = Seconds(start, filled);
        painted = Seconds(start, shown);
        scrolled = Seconds(shown, end);
        ordered = pmtest::ItemCount(dialog, ID_LINES) == count;
        for (int i = 0; ordered && i < count; i += std::max(1, count / 1000))
            ordered = pmtest::ItemText(dialog, ID_LINES, i) == sorted[static_cast<std::size_t>(i)];
        WinDismissDlg(dialog, DID_CANCEL);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, DLG_BENCH, nullptr);

    std::printf("%d lines\n", count);
    std::printf("  reference: std::sort of the lines          %8.3f s\n", sortBest);
    std::printf("  list box: inserted (LIT_SORTDESCENDING)    %8.3f s\n", fill);
    std::printf("  list box: inserted and painted             %8.3f s  (ratio %.1f)\n", painted,
                painted / sortBest);
    std::printf("  list box: scrolled to the end and painted  %8.3f s\n", scrolled);
    std::printf("  order %s\n", ordered ? "checked" : "WRONG");
    benchdata::PrintResult("listbox", count, painted, sortBest, benchdata::PeakKiB());
    return ordered;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WinSetProgramResources(&catalogue);
    pmtest::SetDialogTimeoutForTests(0);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes.push_back(100000);
    bool good = true;
    for (int size : sizes)
        good = RunSize(size) && good;
    return good ? 0 : 1;
}
