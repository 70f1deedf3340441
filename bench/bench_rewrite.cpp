// A golfer's deletion against a plain copy of ROUNDS.DAT.
//
// The benchmarks' generated data (bench/generate.h; 1,000,000 rounds by
// 1,000 golfers unless told otherwise), copied into a private folder. The
// job is the Golfer Delete dialog's OK, run for real on the offscreen
// platform: the golfer selected in the list, OK clicked, and the time taken
// until the dialog has ended, in which GOLFER.DAT and then ROUNDS.DAT are
// rewritten with their backups (every record read and tested, the kept ones
// written to NEW.DAT, NEW.DAT flushed, the backup linked, NEW.DAT renamed
// over the file, the folder flushed). Each repetition deletes another of
// the golfers who play least (about one round in 7,500 each), so each does
// the same work. The reference is a plain copy of ROUNDS.DAT in 1 MiB blocks
// into another file, flushed to the disk; reference and job take turns, so
// that other work on the machine disturbs both alike. Prints the median
// times, their ratio (target: at most 2.0), the peak resident memory of the
// process (the rewrite holds one block, not the file), and a RESULT line.
#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/plumbing.h"
#include "platform/system/dos.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

namespace
{

bool WriteFully(int fd, const void *bytes, size_t size)
{
    const auto *from = static_cast<const char *>(bytes);
    while (size > 0) {
        ssize_t n = write(fd, from, size);
        if (n <= 0)
            return false;
        from += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Seconds for a copy of ROUNDS.DAT flushed to the disk; negative on failure.
double PlainCopy()
{
    std::vector<char> buffer(1 << 20); // 1 MiB blocks
    const double start = benchdata::Now();
    const int in = open(ROUNDS_FILE, O_RDONLY);
    const int out = open("COPY.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n; ok && (n = read(in, buffer.data(), buffer.size())) > 0;)
        ok = WriteFully(out, buffer.data(), static_cast<size_t>(n));
    ok = ok && fsync(out) == 0;
    close(in);
    close(out);
    const double seconds = benchdata::Now() - start;
    std::remove("COPY.DAT");
    return ok ? seconds : -1;
}

long RoundsOf(const std::string &golfer)
{
    long count = 0;
    ReadRounds([&](const RoundRecord &round) { count += RoundGolferIs(round, golfer.c_str()); });
    return count;
}

// Seconds from the click on OK in Golfer Delete, with `golfer` selected,
// until the dialog has ended; negative when the golfer or their rounds are
// still there afterwards, or the dialog said something went wrong.
double DeleteGolfer(const std::string &golfer)
{
    const long rounds = RoundsOf(golfer);
    const auto roundsSize = std::filesystem::file_size(ROUNDS_FILE);
    const auto golfersSize = std::filesystem::file_size(GOLFER_FILE);
    bool found = false;
    double start = 0;
    pmtest::ClearMessageBoxes();
    appState.listFilled = 0;
    pmtest::OnNextDialog([&](HWND dialog) {
        const int items = pmtest::ItemCount(dialog, ID_GOLFER_DELETE_LIST);
        for (int i = 0; i < items && !found; ++i)
            if (pmtest::ItemText(dialog, ID_GOLFER_DELETE_LIST, i) == golfer) {
                found = true;
                pmtest::SelectItem(dialog, ID_GOLFER_DELETE_LIST, i);
            }
        start = benchdata::Now();
        pmtest::Click(dialog, found ? DID_OK : DID_CANCEL);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, GolferDeleteDialog, NULLHANDLE, DLG_GOLFER_DELETE, nullptr);
    const double seconds = benchdata::Now() - start;

    const bool whole = found && pmtest::MessageBoxes().empty() && RoundsOf(golfer) == 0 &&
                       std::filesystem::file_size(ROUNDS_FILE) == roundsSize - rounds * sizeof(RoundRecord) &&
                       std::filesystem::file_size(GOLFER_FILE) == golfersSize - sizeof(GolferRecord);
    if (!whole)
        std::fprintf(stderr, "rewrite: the deletion of %s did not go through\n", golfer.c_str());
    return whole ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchdata::Options options = benchdata::ParseOptions(argc, argv, {1000000, 1000, 1000}, 5);
    int restCount = options.RestCount();
    QApplication app(restCount, options.rest.data());
    WinSetProgramResources(&ProgramResources());
    SetChosenGolfer(GOLFER_NOT_CHOSEN);
    SetChosenCourse(COURSE_NOT_CHOSEN);
    if (options.reps >= options.size.golfers) {
        std::fprintf(stderr, "rewrite: %d repetitions need more golfers than %d\n", options.reps,
                     options.size.golfers);
        return 2;
    }

    benchdata::WorkFolder folder(options, "rewrite", true);
    const auto size = std::filesystem::file_size(ROUNDS_FILE);
    const long before = benchdata::PeakKiB();
    std::vector<double> copies, deletions;
    for (int r = 0; r < options.reps; ++r) {
        copies.push_back(PlainCopy());
        deletions.push_back(DeleteGolfer(benchdata::GolferName(options.size.golfers - 1 - r)));
        if (copies.back() < 0 || deletions.back() < 0)
            return 1;
        std::printf("rewrite: run %d: plain copy %.3f s, golfer deletion %.3f s\n", r + 1, copies.back(),
                    deletions.back());
    }
    const long after = benchdata::PeakKiB();

    const double copy = benchdata::Median(copies), deletion = benchdata::Median(deletions);
    std::printf(
        "rewrite: %ld rounds (%llu bytes): golfer deletion %.3f s / plain copy with fsync %.3f s = %.2f "
        "(target <= 2.0)\n",
        options.size.rounds, static_cast<unsigned long long>(size), deletion, copy, deletion / copy);
    std::printf("rewrite: peak resident memory %ld KiB before the runs, %ld KiB after\n", before, after);
    benchdata::PrintResult("deletion", options.size.rounds, deletion, copy, after);
    return 0;
}
