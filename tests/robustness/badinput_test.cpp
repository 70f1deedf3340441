// Bad input through the windows: text the code page cannot hold, text
// longer than its field and control characters pasted into the register
// dialogs, and data files that are directories or cannot be opened. The
// user gets a clear message or what the program always does with a missing
// file; nothing crashes and nothing is stored wrong or lost.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/system/posix/syscalltable.h"
#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "registers/coursedialogs.h"
#include "registers/golferdialogs.h"
#include "reports/report.h"
#include "reports/spool.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "state/dialogs.h"
#include "stats/statistics.h"
#include "tests/records/fixtures.h"
#include "tests/support/dialogtest.h"
#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/watchdog.h"

using namespace recordfixtures;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

class BadInput : public testsupport::DialogTest
{
  protected:
    void TearDown() override
    {
        DialogTest::TearDown();
        sys::table = saved;
    }
    const sys::Table saved = sys::table;
};

using testsupport::RunDialog;

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (const pmtest::MessageBoxRecord &box : pmtest::MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

struct PasteCase {
    const char *what;
    std::string first;  // UTF-8, pasted into the first name
    std::string last;   // UTF-8, pasted into the last name
    std::string stored; // GOLFER.DAT afterwards, code page 437 bytes
};

void PrintTo(const PasteCase &c, std::ostream *out)
{
    *out << c.what;
}

class PastedGolfer : public BadInput, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PastedGolfer, IsStoredAsTheCodePageHoldsIt)
{
    const PasteCase &c = GetParam();
    std::string shownFirst;
    ULONG result = RunDialog(DLG_GOLFER_ADDITION, GolferAdditionDialog, [&](HWND dialog) {
        pmtest::Paste(dialog, ID_GOLFER_FIRST_NAME, c.first);
        pmtest::Paste(dialog, ID_GOLFER_LAST_NAME, c.last);
        shownFirst = pmtest::Text(dialog, ID_GOLFER_FIRST_NAME);
        pmtest::Click(dialog, DID_OK);
    });
    EXPECT_EQ(result, static_cast<ULONG>(DID_OK)) << "first name field held \"" << shownFirst << "\"";
    EXPECT_EQ(ReadFile(GOLFER_FILE), c.stored) << "first name field held \"" << shownFirst << "\"";
    EXPECT_TRUE(MessageTexts().empty());
}

const PasteCase pasteCases[] = {
    {"letters the code page lacks are left out", "Zo\u00eb\u20ac", "\u4e2dSmith\u2603",
     recordbytes::GolferBytes("Zo\x89 Smith")},
    {"a name longer than its field is cut", std::string(60, 'A'), "Smith",
     recordbytes::GolferBytes(std::string(19, 'A') + " Smith")},
    {"a tab", "Ann\tMarie", "Smith", recordbytes::GolferBytes("AnnMarie Smith")},
    {"a line break", "Ann\nMarie", "Smith", recordbytes::GolferBytes("AnnMarie Smith")},
    {"other control characters", "A\x01n\x1bn", "Sm\x7fith", recordbytes::GolferBytes("Ann Smith")},
    // The code page shows its bytes 1 to 31 as glyphs (a smiling face is byte
    // 1, a left arrow the escape, the female sign the form feed); pasted,
    // they would store control bytes that reach the printer.
    {"the glyphs of control bytes", "A\u263an", "\u2190[2J\u2640Smith",
     recordbytes::GolferBytes("An [2JSmith")},
};

INSTANTIATE_TEST_SUITE_P(Cases, PastedGolfer, ::testing::ValuesIn(pasteCases));

bool Mentions(const std::vector<std::string> &texts, const std::string &part)
{
    for (const std::string &text : texts)
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// Something other than a file under a data file's name, made as `kind`
// says ("folder" or "pipe").
void MakeNotAFile(const char *kind, const char *name)
{
    std::filesystem::remove_all(name);
    if (std::string(kind) == "pipe")
        ASSERT_EQ(mkfifo(name, 0600), 0);
    else
        std::filesystem::create_directory(name);
}

// A data file that is a folder or a pipe is no file the program can read:
// it is reported by name and reason, as a file that cannot be read, and
// never waited on for a writer (which used to hang the program). The lists
// do not open, and there are no figures and no report.
TEST_F(BadInput, ADataFileThatIsAFolderOrAPipeIsReportedAndNeverWaitedOn)
{
    struct Case {
        const char *file;
        ULONG dialog;
        PFNWP procedure;
        const char *message;
    } cases[] = {
        {GOLFER_FILE, DLG_GOLFER_CHOOSE, GolferChooseDialog,
         "The golfers could not be read from GOLFER.DAT: it is not a regular file."},
        {COURSE_FILE, DLG_COURSE_CHOOSE, CourseChooseDialog,
         "The courses could not be read from COURSE.DAT: it is not a regular file."},
    };
    for (const char *kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        testsupport::Watchdog bound(std::chrono::seconds(20),
                                    std::string("reading a data file that is a ") + kind);
        for (const Case &c : cases) {
            std::filesystem::remove_all(GOLFER_FILE);
            std::filesystem::remove_all(COURSE_FILE);
            MakeNotAFile(kind, c.file);
            pmtest::ClearMessageBoxes();
            appState.listFilled = 0;
            // The dialog ends before it shows: no script is needed.
            const ULONG result =
                WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, c.procedure, NULLHANDLE, c.dialog, nullptr);
            EXPECT_EQ(result, DID_UNREADABLE) << c.file;
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
            EXPECT_FALSE(std::filesystem::is_regular_file(c.file)) << c.file;
        }

        std::filesystem::remove_all(COURSE_FILE);
        MakeNotAFile(kind, ROUNDS_FILE);
        const CourseRecord course = MakeCourse("Lakeside", "72", "443544354443544354");
        WriteFile(COURSE_FILE, Bytes(&course, sizeof course));
        SetChosenGolfer("John Smith");
        const ReadStatus read = ComputeStatistics();
        EXPECT_EQ(read.rc, ERROR_NOT_REGULAR_FILE);
        EXPECT_STREQ(read.fileName, ROUNDS_FILE);
        EXPECT_FALSE(statisticsResult.notEnoughRounds);
        const ReportFileResult report = WriteReportFile(ReportKind::AllData);
        EXPECT_EQ(report.rc, NO_ERROR);
        EXPECT_EQ(report.read.rc, ERROR_NOT_REGULAR_FILE);
        EXPECT_EQ(report.rounds, 0u);
        EXPECT_FALSE(FileExists("PRINT.DAT"));
        std::filesystem::remove_all(ROUNDS_FILE);
    }
}

// Golfer Delete: selects the name and presses OK.
void DeleteGolferInItsDialog(const std::string &name)
{
    RunDialog(DLG_GOLFER_DELETE, GolferDeleteDialog, [&](HWND dialog) {
        for (int i = 0; i < pmtest::ItemCount(dialog, ID_GOLFER_DELETE_LIST); ++i)
            if (pmtest::ItemText(dialog, ID_GOLFER_DELETE_LIST, i) == name)
                pmtest::SelectItem(dialog, ID_GOLFER_DELETE_LIST, i);
        pmtest::Click(dialog, DID_OK);
    });
}

// A golfer whose rounds cannot be rewritten (the log is a directory, or it
// cannot be opened) is deleted from GOLFER.DAT, and the user is told that
// the rounds stay; the log is left as it was.
TEST_F(BadInput, ADeletionWhoseRoundsCannotBeRewrittenSaysSo)
{
    const std::string golfers = recordbytes::GolferBytes("John Smith") + recordbytes::GolferBytes("Ann Able");
    const std::string rounds = Bytes(MakeRound("95/06/01", "John Smith", "Lakeside", "453445344543454345"));
    enum class Breakage { Directory, Unreadable };
    for (Breakage breakage : {Breakage::Directory, Breakage::Unreadable}) {
        const char *what =
            breakage == Breakage::Directory ? "ROUNDS.DAT is a directory" : "ROUNDS.DAT cannot be opened";
        std::filesystem::remove_all(ROUNDS_FILE);
        std::filesystem::remove_all("GOLFER.BAK");
        WriteFile(GOLFER_FILE, golfers);
        if (breakage == Breakage::Directory) {
            std::filesystem::create_directory(ROUNDS_FILE);
        } else {
            WriteFile(ROUNDS_FILE, rounds);
            // Opening the log is refused, whoever asks (root is not kept out by modes).
            sys::table.open = [](const char *path, int flags, mode_t mode) {
                if (std::strcmp(path, ROUNDS_FILE) == 0)
                    return errno = EACCES, -1;
                return ::open(path, flags, mode);
            };
        }
        pmtest::ClearMessageBoxes();
        DeleteGolferInItsDialog("John Smith");
        sys::table = saved;
        // The rounds go first: with them refused, the golfer stays.
        EXPECT_EQ(ReadFile(GOLFER_FILE), golfers) << what;
        EXPECT_FALSE(FileExists("GOLFER.BAK")) << what;
        const std::vector<std::string> texts = MessageTexts();
        EXPECT_EQ(texts.size(), 1u) << what;
        EXPECT_TRUE(Mentions(texts, ROUNDS_FILE)) << what << ": the message does not name the log";
        if (breakage == Breakage::Directory)
            EXPECT_TRUE(std::filesystem::is_directory(ROUNDS_FILE)) << what;
        else
            EXPECT_EQ(ReadFile(ROUNDS_FILE), rounds) << what;
        EXPECT_FALSE(FileExists("NEW.DAT")) << what;
    }
}

// Opens for writing fail with refusedErrno: of refusedFile only, or of
// every file (a read-only disk) when it is null.
int refusedErrno = 0;
const char *refusedFile = nullptr;
int OpenRefusingWrites(const char *path, int flags, mode_t mode)
{
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
    if (writes && (!refusedFile || std::strcmp(path, refusedFile) == 0))
        return errno = refusedErrno, -1;
    return ::open(path, flags, mode);
}

// A deletion from a file the program may not write (one the user made
// read-only, or any on a read-only disk) is refused before anything is
// touched, with a message naming the file and the reason.
TEST_F(BadInput, ADeletionFromAFileThatMayNotBeWrittenIsRefusedNamingIt)
{
    const std::string golfers = recordbytes::GolferBytes("John Smith") + recordbytes::GolferBytes("Ann Able");
    const std::string rounds = Bytes(MakeRound("95/06/01", "John Smith", "Lakeside", "453445344543454345"));
    struct Case {
        int err;
        const char *file; // null: every file
        const char *message;
    } cases[] = {
        {EACCES, GOLFER_FILE, "The golfer could not be deleted from GOLFER.DAT: access is denied."},
        {EROFS, nullptr,
         "The golfer was not deleted, as their rounds could not be removed from ROUNDS.DAT: the disk is "
         "read-only."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        WriteFile(GOLFER_FILE, golfers);
        WriteFile(ROUNDS_FILE, rounds);
        pmtest::ClearMessageBoxes();
        refusedErrno = c.err;
        refusedFile = c.file;
        sys::table.open = OpenRefusingWrites;
        DeleteGolferInItsDialog("John Smith");
        sys::table = saved;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFile(GOLFER_FILE), golfers);
        EXPECT_EQ(ReadFile(ROUNDS_FILE), rounds);
        for (const char *left : {"GOLFER.BAK", "ROUNDS.BAK", "NEW.DAT"})
            EXPECT_FALSE(FileExists(left)) << left;
    }
}

// A report that cannot be written (a folder or a pipe stands where it goes)
// says so, naming PRINT.DAT, and prints nothing.
TEST_F(BadInput, AReportThatCannotBeWrittenSaysSo)
{
    WriteFile(ROUNDS_FILE, Bytes(MakeRound("95/06/01", "John Smith", "Lakeside", "453445344543454345")));
    const CourseRecord course = MakeCourse("Lakeside", "72", "443544354443544354");
    WriteFile(COURSE_FILE, Bytes(&course, sizeof course));
    for (const char *kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        pmtest::ClearMessageBoxes();
        MakeNotAFile(kind, PRINT_FILE);
        // Should the report reach the print command anyway, it finds no printer.
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        testsupport::SetEnvironment("PATH", dir.path().string());
        {
            testsupport::Watchdog bound(std::chrono::seconds(10), std::string("a report to a ") + kind);
            WriteReport(ReportKind::AllData);
        }
        testsupport::SetEnvironment("PATH", path);
        const std::vector<std::string> texts = MessageTexts();
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_TRUE(Mentions(texts, PRINT_FILE)) << "the message does not name the report file";
        EXPECT_TRUE(Mentions(texts, "it is not a regular file"));
        EXPECT_FALSE(std::filesystem::is_regular_file(PRINT_FILE));
    }
}

} // namespace
