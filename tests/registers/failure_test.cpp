// When a file cannot be written the user is told which and why, and
// nothing is lost: a failed append keeps the dialog open with what was
// typed; a failed rewrite stops the deletion at that step.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "records/records.h"
#include "registers/coursedialogs.h"
#include "registers/golferdialogs.h"
#include "resources/catalogue.h"
#include "state/appstate.h"
#include "tests/registers/fixture.h"
#include "tests/registers/registers.h"
#include "tests/support/watchdog.h"

using namespace registertest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The number of the first (or the occurrence-th) system call named `name`
// that an append of one record to fileName makes, found by appending once
// and then putting the file back as it was (or removing it).
unsigned long FirstAppendCall(const char *fileName, ULONG size, const char *name, int occurrence = 1)
{
    const bool existed = FileExists(fileName);
    const std::string before = ReadFile(fileName);
    std::string record(size, 'x');
    syscall_faults::StartCounting();
    AppendRecord(fileName, record.data(), size);
    unsigned long found = 0;
    for (unsigned long nth = 1; nth <= syscall_faults::Calls() && found == 0; ++nth)
        if (std::string(syscall_faults::NameOfCall(nth)) == name && --occurrence == 0)
            found = nth;
    syscall_faults::Clear();
    if (existed)
        WriteFile(fileName, before);
    else
        std::remove(fileName);
    if (found != 0)
        return found;
    ADD_FAILURE() << "an append makes no " << name << " call";
    return 0;
}

enum class Breakage { WriteFails, ShortWrite, FileIsADirectory, FileIsAPipe, FolderFlushFails };

struct AppendCase {
    const char *what;
    ULONG dialogId;
    PFNWP procedure;
    const char *fileName;
    ULONG recordSize;
    ULONG field;       // the field typed into last, checked afterwards
    std::string typed; // what was typed there
    Breakage breakage;
};

void PrintTo(const AppendCase &c, std::ostream *out)
{
    *out << c.what;
}

const AppendCase appendCases[] = {
    {"golfer, disk full", DLG_GOLFER_ADDITION, GolferAdditionDialog, "GOLFER.DAT", 35, ID_GOLFER_LAST_NAME,
     "Smith", Breakage::WriteFails},
    {"golfer, register is a directory", DLG_GOLFER_ADDITION, GolferAdditionDialog, "GOLFER.DAT", 35,
     ID_GOLFER_LAST_NAME, "Smith", Breakage::FileIsADirectory},
    // The first golfer makes the register: its name is flushed to the disk
    // with the folder, and a disk that fails that flush is reported.
    {"golfer, the new register's folder flush fails", DLG_GOLFER_ADDITION, GolferAdditionDialog, "GOLFER.DAT",
     35, ID_GOLFER_LAST_NAME, "Smith", Breakage::FolderFlushFails},
    {"course, short write", DLG_COURSE_ADDITION, CourseAdditionDialog, "COURSE.DAT", 88, ID_COURSE_NAME,
     "Lakeside Links", Breakage::ShortWrite},
#ifndef _WIN32 // Windows has no named pipes among the files of a folder
    // An open of a pipe for writing used to wait for a reader for ever.
    {"course, register is a pipe", DLG_COURSE_ADDITION, CourseAdditionDialog, "COURSE.DAT", 88,
     ID_COURSE_NAME, "Lakeside Links", Breakage::FileIsAPipe},
#endif
};

class FailedAppend : public RegisterDialogs, public ::testing::WithParamInterface<AppendCase>
{
  protected:
    void TearDown() override
    {
        syscall_faults::Clear();
        RegisterDialogs::TearDown();
    }
};

TEST_P(FailedAppend, IsShownAndKeepsTheDialogOpen)
{
    const AppendCase &c = GetParam();
    const std::string before = std::string(c.recordSize, 'a');
    unsigned long writeCall = 0;
    if (c.breakage == Breakage::FileIsADirectory) {
        std::filesystem::create_directory(c.fileName);
    } else if (c.breakage == Breakage::FileIsAPipe) {
#ifndef _WIN32
        ASSERT_EQ(mkfifo(c.fileName, 0600), 0);
#endif
    } else if (c.breakage == Breakage::FolderFlushFails) {
        writeCall = FirstAppendCall(c.fileName, c.recordSize, "fsync", 2); // the file's, then the folder's
    } else {
        WriteFile(c.fileName, before);
        writeCall = FirstAppendCall(c.fileName, c.recordSize, "write");
    }
    SetChosenCourse("Pebble Beach");

    std::string fieldAfter;
    std::vector<std::string> shown;
    testsupport::Watchdog bound(std::chrono::seconds(20), c.what);
    ULONG result = RunDialog(c.dialogId, c.procedure, [&](HWND dialog) {
        if (c.dialogId == DLG_GOLFER_ADDITION)
            pmtest::Type(dialog, ID_GOLFER_FIRST_NAME, "John");
        pmtest::Type(dialog, c.field, c.typed);
        if (c.breakage == Breakage::WriteFails)
            syscall_faults::FailAt(writeCall, ENOSPC);
        else if (c.breakage == Breakage::ShortWrite)
            syscall_faults::FailAt(writeCall, ENOSPC, syscall_faults::Fault::ShortWrite);
        else if (c.breakage == Breakage::FolderFlushFails)
            syscall_faults::FailAt(writeCall, EIO);
        pmtest::Click(dialog, DID_OK);
        syscall_faults::Clear();
        shown = MessageTexts();
        fieldAfter = pmtest::Text(dialog, c.field);
        pmtest::Click(dialog, DID_CANCEL);
    });

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Contains(shown[0], c.fileName)) << shown[0];
    if (c.breakage == Breakage::FileIsAPipe) {
        EXPECT_TRUE(Contains(shown[0], "it is not a regular file")) << shown[0];
    }
    EXPECT_EQ(fieldAfter, c.typed);
    EXPECT_EQ(result, DID_CANCEL);
    if (c.breakage == Breakage::WriteFails || c.breakage == Breakage::ShortWrite) {
        EXPECT_EQ(ReadFile(c.fileName), before);
    }
    if (c.breakage == Breakage::FolderFlushFails) {
        EXPECT_EQ(ReadFile(c.fileName), "") << "the golfer was taken back"; // an empty file reads as none
    }
    // A course that did not get into the register is not chosen.
    EXPECT_STREQ(appState.chosenCourse, "Pebble Beach");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedAppend, ::testing::ValuesIn(appendCases));

// A rewrite is made to fail by a directory standing where its backup must
// go: the rewrite then leaves its data file as it was. The rounds go first,
// so a name stays in its register until its rounds are gone.
struct RewriteCase {
    const char *what;
    const Register *reg;
    const char *name; // deleted; it has a round
    const char *blockedBackup;
    bool roundsChanged;
    const char *message; // the start of what the user is told
};

void PrintTo(const RewriteCase &c, std::ostream *out)
{
    *out << c.what;
}

const RewriteCase rewriteCases[] = {
    {"golfer register", &golferRegister, "John Smith", "GOLFER.BAK", true,
     "The golfer's rounds were removed, but the golfer could not be deleted from GOLFER.DAT"},
    {"golfer rounds", &golferRegister, "John Smith", "ROUNDS.BAK", false,
     "The golfer was not deleted, as their rounds could not be removed from ROUNDS.DAT: "},
    {"course register", &courseRegister, "Lakeside Links", "COURSE.BAK", true,
     "The course's rounds were removed, but the course could not be deleted from COURSE.DAT"},
    {"course rounds", &courseRegister, "Lakeside Links", "ROUNDS.BAK", false,
     "The course was not deleted, as its rounds could not be removed from ROUNDS.DAT: "},
};

class FailedRewrite : public RegisterDialogs, public ::testing::WithParamInterface<RewriteCase>
{
};

TEST_P(FailedRewrite, IsShownAndStopsTheDeletion)
{
    const RewriteCase &c = GetParam();
    const Register &reg = *c.reg;
    const std::string records = reg.record(c.name) + reg.record("Pine Valley");
    const std::string rounds = RoundBytes("John Smith", "Lakeside Links", "24/05/01") +
                               RoundBytes("Ann Lee", "Pine Valley", "24/05/02");
    WriteFile(reg.fileName, records);
    WriteFile("ROUNDS.DAT", rounds);
    std::filesystem::create_directories(std::filesystem::path(c.blockedBackup) / "inside");

    RunDialog(reg.deleteDialog, reg.deleteProcedure, [&](HWND dialog) {
        pmtest::SelectItem(dialog, reg.deleteList, FindItem(dialog, reg.deleteList, c.name));
        pmtest::Click(dialog, DID_OK);
    });

    std::vector<std::string> shown = MessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
    // The register is as it was whichever rewrite failed: its own, or the
    // rounds' before it.
    EXPECT_EQ(ReadFile(reg.fileName), records);
    const std::string keptRound = RoundBytes("Ann Lee", "Pine Valley", "24/05/02");
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), c.roundsChanged ? keptRound : rounds);
    if (!c.roundsChanged) {
        EXPECT_FALSE(std::filesystem::is_regular_file("ROUNDS.BAK"));
    }
    EXPECT_FALSE(FileExists("NEW.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRewrite, ::testing::ValuesIn(rewriteCases));

} // namespace
