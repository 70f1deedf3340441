// A data file that exists but cannot be read is told by file and reason, and
// the command that needed it stops as a whole: no list dialog opens, no
// figures or report are made, the selection stays, nothing is written.
//
// Every command that reads GOLFER.DAT, COURSE.DAT or ROUNDS.DAT is run once
// to count its system calls; then each open and read it made of the data
// files (every call before its first write: after that only the report is
// written and printed) is made to fail in turn, an open as access denied or
// (Linux) a file in use, a read as an input/output error. ROUNDS.DAT is
// longer than one block, so a read fails part-way through it too. A missing
// file is no failure: it reads as empty, as before.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#endif

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/app/shellfixture.h"
#include "tests/support/faults.h"
#include "tests/support/tempdir.h"

namespace
{

using shelltest::Choose;
using shelltest::Shell;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// More rounds than the reader's first block holds (64 KiB), so that the log
// takes more than one read.
constexpr int ROUNDS_IN_LOG = 520;

// The shell's fixture files, with a log of ROUNDS_IN_LOG rounds.
void LayFiles()
{
    shelltest::WriteFixtureFiles();
    std::string rounds;
    for (int i = 0; i < ROUNDS_IN_LOG; ++i) {
        RoundRecord round{};
        PutRoundGolfer(round, "John Smith");
        PutRoundCourse(round, "Lakeside");
        std::snprintf(round.date, sizeof round.date, "95/%02d/%02d", 1 + i / 28 % 12, 1 + i % 28);
        for (auto &cell : round.score)
            cell[0] = static_cast<char>('3' + i % 4);
        rounds.append(reinterpret_cast<char *>(&round), sizeof round);
    }
    WriteFile(ROUNDS_FILE, rounds);
}

// Every file of the working folder but the fake print program's, by name.
std::map<std::string, std::string> Files()
{
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadFile(entry.path().filename().string());
    return files;
}

struct ReaderCase {
    const char *what;
    USHORT command;
    bool golfer, course;
    ULONG dialog;                   // what the command opens when its files can be read (0: none)
    std::vector<std::string> reads; // the data files it reads
    // Print, Choosen Round: the round is picked in Round Selection, and the
    // report made on OK is what fails.
    bool printPicked = false;
};

void PrintTo(const ReaderCase &c, std::ostream *out)
{
    *out << c.what;
}

const ReaderCase readerCases[] = {
    {"Golfer Choose", CMD_GOLFER_CHOOSE, true, true, DLG_GOLFER_CHOOSE, {GOLFER_FILE}},
    {"Golfer Delete", CMD_GOLFER_DELETE, true, true, DLG_GOLFER_DELETE, {GOLFER_FILE}},
    {"Course Choose", CMD_COURSE_CHOOSE, true, true, DLG_COURSE_CHOOSE, {COURSE_FILE}},
    {"Course Delete", CMD_COURSE_DELETE, true, true, DLG_COURSE_DELETE, {COURSE_FILE}},
    {"Rounds List, all", CMD_ROUNDS_LIST, false, false, DLG_ROUNDS_LIST_LARGE, {ROUNDS_FILE}},
    {"Rounds List, golfer", CMD_ROUNDS_LIST, true, false, DLG_ROUNDS_LIST_LARGE, {ROUNDS_FILE}},
    {"Rounds List, course", CMD_ROUNDS_LIST, false, true, DLG_ROUNDS_LIST_LARGE, {ROUNDS_FILE}},
    {"Rounds List, golfer and course", CMD_ROUNDS_LIST, true, true, DLG_ROUNDS_LIST_LARGE, {ROUNDS_FILE}},
    {"Rounds Delete", CMD_ROUNDS_DELETE, true, true, DLG_ROUND_SELECTION_LARGE, {ROUNDS_FILE}},
    {"Print Round, selection", CMD_PRINT_ROUND, true, true, DLG_ROUND_SELECTION_LARGE, {ROUNDS_FILE}},
    {"Print Round, report",
     CMD_PRINT_ROUND,
     true,
     true,
     DLG_ROUND_SELECTION_LARGE,
     {ROUNDS_FILE, COURSE_FILE},
     true},
    {"Handicap", CMD_HANDICAP, true, true, DLG_STATISTICS, {ROUNDS_FILE, COURSE_FILE}},
    {"Print All Data", CMD_PRINT_ALL, false, false, 0, {ROUNDS_FILE, COURSE_FILE}},
    {"Print Golfer & Course", CMD_PRINT_GOLFER_COURSE, true, true, 0, {ROUNDS_FILE, COURSE_FILE}},
    {"Print Golfer", CMD_PRINT_GOLFER, true, false, 0, {ROUNDS_FILE, COURSE_FILE}},
    {"Print Course", CMD_PRINT_COURSE, false, true, 0, {ROUNDS_FILE, COURSE_FILE}},
};

struct Fault {
    testfaults::FaultCase fault;
    const char *reason; // as the message gives it
};

std::vector<Fault> FaultsAt(const std::string &call)
{
    if (call == "open")
        return {
            {{"EACCES", EACCES, syscall_faults::Fault::Error}, "access is denied"},
#ifndef _WIN32 // Windows waits for a file in use and tries again: the holder test below
            {{"EAGAIN", EAGAIN, syscall_faults::Fault::Error}, "the file is in use by another program"},
#endif
        };
    if (call == "read")
        return {{{"EIO", EIO, syscall_faults::Fault::Error}, "an input/output error occurred while reading"}};
    return {};
}

std::string ReadMessage(const std::string &file, const char *reason)
{
    const char *what = file == GOLFER_FILE ? "golfers" : file == COURSE_FILE ? "courses" : "rounds";
    return std::string("The ") + what + " could not be read from " + file + ": " + reason + ".";
}

class ReadFailure : public Shell, public ::testing::WithParamInterface<ReaderCase>
{
  protected:
    void TearDown() override
    {
        syscall_faults::Clear();
        Shell::TearDown();
    }

    // Runs the case's command with `begin` called where its calls start to
    // count: before the command, or for a picked round just before OK.
    // Returns the dialogs that opened. The count and the fault are left to
    // the caller to read and clear.
    std::vector<ULONG> Run(const ReaderCase &c, const std::function<void()> &begin)
    {
        std::vector<ULONG> opened;
        Choose(c.golfer, c.course);
        pmtest::Flush();
        pmtest::ClearMessageBoxes();
        if (c.printPicked) {
            pmtest::OnNextDialog([&](HWND dialog) {
                opened.push_back(WinQueryWindowUShort(dialog, QWS_ID));
                pmtest::SelectItem(dialog, ID_ROUND_SELECTION_LIST, 0);
                begin();
                pmtest::Click(dialog, DID_OK);
            });
        } else {
            begin();
        }
        WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(c.command),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pmtest::Flush();
        // A dialog that opened when none should have is ended by the
        // driver's timeout, and said so.
        for (const std::string &failure : pmtest::Failures())
            ADD_FAILURE() << failure;
        pmtest::ClearFailures();
        return opened;
    }
};

TEST_P(ReadFailure, IsToldAndTheCommandStops)
{
    const ReaderCase &c = GetParam();
    LayFiles();
    Start();

    // The command as it goes with every file readable: the calls it makes.
    std::vector<std::string> calls;
    {
        ULONG seen = 0;
        if (!c.printPicked && c.dialog != 0)
            pmtest::OnNextDialog([&seen](HWND dialog) {
                seen = WinQueryWindowUShort(dialog, QWS_ID);
                pmtest::Key(dialog, pmtest::KeyName::Escape);
            });
        std::vector<ULONG> opened = Run(c, [] { syscall_faults::StartCounting(); });
        if (c.printPicked)
            seen = opened.empty() ? 0 : opened[0];
        ASSERT_EQ(seen, c.dialog);
        ASSERT_EQ(pmtest::PendingScripts(), 0u);
        for (unsigned long nth = 1; nth <= syscall_faults::Calls(); ++nth) {
            calls.emplace_back(syscall_faults::NameOfCall(nth));
            if (calls.back() == "write")
                break;
        }
        syscall_faults::Clear();
    }

    std::map<std::string, int> readsFailed; // by the file told, the read faults
    std::set<std::string> told;
    for (std::size_t nth = 1; nth <= calls.size(); ++nth) {
        for (const Fault &f : FaultsAt(calls[nth - 1])) {
            const std::string where =
                std::string(f.fault.label) + " at call " + std::to_string(nth) + " (" + calls[nth - 1] + ")";
            SCOPED_TRACE(where);
            LayFiles();
            std::filesystem::remove("lp.in");
            const std::map<std::string, std::string> before = Files();
            Choose(c.golfer, c.course);
            const std::string status = appState.statusText;

            const std::vector<ULONG> opened = Run(c, [&] { testfaults::Arm(nth, f.fault); });
            syscall_faults::Clear();

            std::vector<pmtest::MessageBoxRecord> boxes = pmtest::MessageBoxes();
            ASSERT_EQ(boxes.size(), 1u) << "the failure went unseen";
            const std::string &text = boxes[0].text;
            // A report refused its PRINT.DAT before it read anything.
            if (text.rfind("The report could not be written to PRINT.DAT: ", 0) == 0) {
                EXPECT_EQ(text,
                          std::string("The report could not be written to PRINT.DAT: ") + f.reason + ".");
            } else {
                bool known = false;
                for (const std::string &file : c.reads)
                    if (text == ReadMessage(file, f.reason)) {
                        known = true;
                        told.insert(file);
                        if (calls[nth - 1] == "read")
                            ++readsFailed[file];
                    }
                EXPECT_TRUE(known) << text;
            }
            // The command stopped: no list or figures shown (only the
            // picking dialog, before the report), no dialog left, the
            // selection as it was, nothing written, nothing printed.
            EXPECT_EQ(opened.size(), c.printPicked ? 1u : 0u);
            EXPECT_FALSE(WinIsWindow(appState.anchorBlock, appState.currentDialog) &&
                         pmtest::IsVisible(appState.currentDialog));
            EXPECT_EQ(appState.statusText, status);
            EXPECT_EQ(Files(), before);
            EXPECT_FALSE(FileExists("PRINT.DAT"));
#ifndef _WIN32 // Windows prints through GDI, not through the fake lp
            EXPECT_FALSE(FileExists("lp.in"));
#endif
        }
    }
    // Each file the command reads was met by a fault and told, the log also
    // part-way through (a read after its first block).
    EXPECT_EQ(told, std::set<std::string>(c.reads.begin(), c.reads.end()));
    for (const std::string &file : c.reads)
        EXPECT_GE(readsFailed[file], file == ROUNDS_FILE ? 2 : 1) << file;
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadFailure, ::testing::ValuesIn(readerCases),
                         [](const ::testing::TestParamInfo<ReaderCase> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// A data file that is not there is no failure: the lists open empty, as
// they always did.
TEST_F(Shell, AMissingDataFileStillReadsAsEmpty)
{
    Start();
    Choose(true, true);
    for (USHORT command : {CMD_GOLFER_CHOOSE, CMD_COURSE_CHOOSE, CMD_ROUNDS_LIST, CMD_PRINT_ROUND}) {
        SCOPED_TRACE(command);
        int items = -1;
        pmtest::OnNextDialog([&items](HWND dialog) {
            for (ULONG id :
                 {ID_GOLFER_CHOOSE_LIST, ID_COURSE_CHOOSE_LIST, ID_ROUNDS_LIST, ID_ROUND_SELECTION_LIST})
                if (WinWindowFromID(dialog, id) != NULLHANDLE)
                    items = pmtest::ItemCount(dialog, id);
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
        pmtest::ClearMessageBoxes();
        WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pmtest::Flush();
        EXPECT_EQ(pmtest::PendingScripts(), 0u);
        EXPECT_EQ(items, 0);
        EXPECT_TRUE(pmtest::MessageBoxes().empty());
    }
}

#ifdef _WIN32
// Another program holding ROUNDS.DAT open and sharing nothing (a backup or
// sync tool): Rounds List waits for it a short while, the window painted
// meanwhile, then says why it cannot show the rounds instead of opening on
// an empty list.
TEST_F(Shell, RoundsListWithTheLogHeldByAnotherProgramSaysSo)
{
    LayFiles();
    Start();
    Choose(false, false);
    const std::string rounds = ReadFile(ROUNDS_FILE);
    const std::string holder = (std::filesystem::path(_pgmptr).parent_path() / "holder.exe").string();
    const char *argv[] = {holder.c_str(), "ROUNDS.DAT", "30000", "none", nullptr};
    const intptr_t held = _spawnv(_P_NOWAIT, holder.c_str(), argv);
    ASSERT_NE(held, -1);
    for (int i = 0; i < 2000 && !FileExists("HELD"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(FileExists("HELD"));

    pmtest::ClearMessageBoxes();
    // The main window needs painting as the command starts: it is painted
    // while the command waits, before the message comes.
    bool paintedMeanwhile = false;
    pmtest::Flush();
    pmtest::SpyOn(appState.clientWindow);
    pmtest::OnNextMessageBox([&paintedMeanwhile](const pmtest::MessageBoxRecord &) {
        for (const pmtest::SpiedMessage &m : pmtest::SpiedMessages())
            paintedMeanwhile = paintedMeanwhile || m.msg == WM_PAINT;
        return static_cast<ULONG>(MBID_OK);
    });
    WinInvalidateRegion(appState.clientWindow, NULLHANDLE, FALSE);
    const auto began = std::chrono::steady_clock::now();
    // No dialog may open: one that did would be ended by the driver's
    // timeout and counted among its failures.
    WinSendMsg(appState.clientWindow, WM_COMMAND, MPFROMSHORT(CMD_ROUNDS_LIST),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    pmtest::Flush();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    pmtest::StopSpy();
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_TRUE(pmtest::Failures().empty()) << "Rounds List opened";
    pmtest::ClearFailures();
    const std::vector<pmtest::MessageBoxRecord> boxes = pmtest::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The rounds could not be read from ROUNDS.DAT: the file is in use by another program.");
    // The usual short wait for a file in use (about two seconds), never an
    // endless one; the bound leaves room for a slow machine.
    EXPECT_LT(took.count(), 10000);

    WriteFile("RELEASE", "");
    int status = -1;
    _cwait(&status, held, _WAIT_CHILD);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(ROUNDS_FILE), rounds);
    // Once the other program lets go, the rounds are there again.
    EXPECT_EQ(Command(CMD_ROUNDS_LIST, 1), std::vector<ULONG>{DLG_ROUNDS_LIST_LARGE});
}
#endif

} // namespace
