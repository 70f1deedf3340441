// Golfer Delete and Course Delete: every record of the selected name goes,
// then every round of it; the rest keep their order, the previous files
// stay as .BAK.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "state/appstate.h"
#include "tests/registers/fixture.h"
#include "tests/registers/registers.h"

using namespace registertest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace
{

// Bytes after a field's terminator, which a kept register record loses
// (it is written in normal form) and a kept round keeps (copied whole).
std::string WithJunk(std::string record, std::size_t at)
{
    // Three bytes replace three, so the record keeps its size. The position must lie behind the
    // name's terminator and inside its field: "Ann Lee" ends at offset 7, so 10 is clear of it.
    record.replace(at, 3, "\x7f#!");
    return record;
}

// Fills the 35-byte golfer field of the register, while a round keeps 34 characters and a
// terminator. Deleting its rounds therefore depends on comparing the name with the same cut.
const std::string long35 = "Maximilianoalberto1 Vanderbiltswort"; // no terminator in GOLFER.DAT
const std::string long32 = "St Andrews Old Course Links Club";    // cut to 29 in a round

// Only the rating varies, giving records that differ in bytes but share a name; deletion has to go
// by the name alone.
std::string Lakeside(const std::string &rating)
{
    return CourseBytes("Lakeside Links", rating, "113", "6500", "443544345443544345");
}

// One deletion with the files before and after. The register is held as separate records because
// their number is also the expected length of the list.
struct DeleteCase {
    const char *what;
    const Register *reg;
    std::vector<std::string> records; // the register before
    std::vector<std::string> rounds;  // ROUNDS.DAT before
    std::string name;                 // the name selected and deleted
    std::string keptRecords;          // the register afterwards
    std::string keptRounds;           // ROUNDS.DAT afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the case.
void PrintTo(const DeleteCase &c, std::ostream *out)
{
    *out << c.what;
}

// These globals are initialised from top to bottom, so the strings must stay above the tables that
// copy them.
const std::string annLee = WithJunk(GolferBytes("Ann Lee"), 10);
// Besides plain matches, the rounds hold near misses that must survive: a longer name (r2),
// another case (r3) and a leading blank (r6).
const std::string r1 = RoundBytes("John Smith", "Lakeside Links", "24/05/01");
const std::string r2 = WithJunk(RoundBytes("John Smithson", "Lakeside Links", "24/05/02"), 20);
const std::string r3 = RoundBytes("john smith", "Pine Valley", "24/05/03");
const std::string r4 = RoundBytes("John Smith", "Pine Valley", "24/05/04");
const std::string r5 = RoundBytes("", "Lakeside Links", "24/05/05"); // no golfer
const std::string r6 = RoundBytes("Ann Lee", " Lakeside Links", "24/05/06");
const std::string r7 = RoundBytes(long35, "Pine Valley", "24/05/07");
const std::string r8 = RoundBytes("Ann Lee", "", "24/05/08"); // no course
const std::string r9 = RoundBytes("Ann Lee", long32, "24/05/09");
// The cases below expect a round with an empty name field to go as well: r5, without a golfer, in
// both golfer deletions, and r8, without a course, in both course deletions.
const std::vector<std::string> allRounds = {r1, r2, r3, r4, r5, r6, r7, r8, r9};

const std::string pine = WithJunk(CourseBytes("Pine Valley", "7", "9", "", "3"), 12);

// In the first case John Smith takes r1 and r4, and r5 goes for its empty golfer, leaving r2, r3,
// r6, r7, r8 and r9. annLee went in with junk but is expected back as the clean GolferBytes("Ann
// Lee").
const DeleteCase deleteCases[] = {
    {"golfer listed twice",
     &golferRegister,
     {GolferBytes("John Smith"), GolferBytes("john smith"), GolferBytes("John Smithson"), annLee,
      GolferBytes("John Smith"), GolferBytes(long35)},
     allRounds,
     "John Smith",
     Join({GolferBytes("john smith"), GolferBytes("John Smithson"), GolferBytes("Ann Lee"),
           GolferBytes(long35)}),
     Join({r2, r3, r6, r7, r8, r9})},
    {"golfer of 35 characters",
     &golferRegister,
     {GolferBytes("John Smith"), GolferBytes(long35)},
     allRounds,
     long35,
     GolferBytes("John Smith"),
     Join({r1, r2, r3, r4, r6, r8, r9})},
    {"course listed twice",
     &courseRegister,
     {Lakeside("72"), CourseBytes(" Lakeside Links", "70", "", "", ""), pine, Lakeside("71")},
     allRounds,
     "Lakeside Links",
     Join({CourseBytes(" Lakeside Links", "70", "", "", ""), CourseBytes("Pine Valley", "7", "9", "", "3")}),
     Join({r3, r4, r6, r7, r9})},
    {"course of 32 characters",
     &courseRegister,
     {CourseBytes(long32, "", "", "", ""), Lakeside("72")},
     allRounds,
     long32,
     Lakeside("72"),
     Join({r1, r2, r3, r4, r5, r6, r7})},
};

class Delete : public RegisterDialogs, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(Delete, RemovesEveryRecordOfTheNameAndItsRounds)
{
    const DeleteCase &c = GetParam();
    const Register &reg = *c.reg;
    WriteFile(reg.fileName, Join(c.records));
    WriteFile("ROUNDS.DAT", Join(c.rounds));
    // None of the cases deletes this name, yet the choice must be cleared afterwards: a deletion
    // resets it whichever name was chosen.
    reg.setChosen("Tom Watson");
    int listed = -1;
    bool openAfterEnter = false;
    ULONG result = RunDialog(reg.deleteDialog, reg.deleteProcedure, [&](HWND dialog) {
        listed = pmtest::ItemCount(dialog, reg.deleteList);
        // Selects a single entry; where the name is listed twice, both records must still go.
        pmtest::SelectItem(dialog, reg.deleteList, FindItem(dialog, reg.deleteList, c.name));
        // Enter in the list only selects; OK deletes.
        pmtest::Key(dialog, pmtest::KeyName::Enter);
        openAfterEnter = WinIsWindow(appState.anchorBlock, dialog);
        pmtest::Click(dialog, DID_OK);
    });
    // Duplicates are listed one by one, so the count equals the number of records, not of distinct
    // names.
    EXPECT_EQ(listed, static_cast<int>(c.records.size()));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(ReadFile(reg.fileName), c.keptRecords);
    // The backup is the earlier file byte for byte, junk included, unlike the rewritten register.
    EXPECT_EQ(ReadFile(reg.backupName), Join(c.records));
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), c.keptRounds);
    EXPECT_EQ(ReadFile("ROUNDS.BAK"), Join(c.rounds));
    // No file of this name may be left behind once the deletion is done.
    EXPECT_FALSE(FileExists("NEW.DAT"));
    EXPECT_STREQ(reg.chosen(), reg.notChosen);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
}

INSTANTIATE_TEST_SUITE_P(Cases, Delete, ::testing::ValuesIn(deleteCases));

// Closing the dialog without a deletion leaves every file as it was.
struct NoDeleteCase {
    const char *what;
    const Register *reg;
    // When false, OK is pressed with nothing selected and must delete nothing.
    bool select;  // select a name first
    ULONG button; // then press
};

void PrintTo(const NoDeleteCase &c, std::ostream *out)
{
    *out << c.what;
}

const NoDeleteCase noDeleteCases[] = {
    {"golfer, OK before any selection", &golferRegister, false, DID_OK},
    {"golfer, Cancel after a selection", &golferRegister, true, DID_CANCEL},
    {"course, OK before any selection", &courseRegister, false, DID_OK},
    {"course, Cancel after a selection", &courseRegister, true, DID_CANCEL},
};

// A separate fixture because a parameterised suite has one parameter type, and these cases carry a
// button instead of expected contents.
class NoDelete : public RegisterDialogs, public ::testing::WithParamInterface<NoDeleteCase>
{
};

TEST_P(NoDelete, ChangesNoFile)
{
    const NoDeleteCase &c = GetParam();
    // The same two names go into whichever register is under test, so the list has an entry 0 to
    // select in both.
    const std::string records = c.reg->record("John Smith") + c.reg->record("Lakeside Links");
    WriteFile(c.reg->fileName, records);
    WriteFile("ROUNDS.DAT", Join(allRounds));
    ULONG result = RunDialog(c.reg->deleteDialog, c.reg->deleteProcedure, [&](HWND dialog) {
        if (c.select)
            pmtest::SelectItem(dialog, c.reg->deleteList, 0);
        pmtest::Click(dialog, c.button);
    });
    // The dialog still closes with the button's own id, so OK without a selection returns DID_OK
    // although nothing was deleted.
    EXPECT_EQ(result, c.button);
    EXPECT_EQ(ReadFile(c.reg->fileName), records);
    EXPECT_EQ(ReadFile("ROUNDS.DAT"), Join(allRounds));
    // Unchanged contents alone would not rule out a rewrite with the same bytes; the absence of
    // backups shows that the files were not replaced.
    EXPECT_FALSE(FileExists(c.reg->backupName));
    EXPECT_FALSE(FileExists("ROUNDS.BAK"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDelete, ::testing::ValuesIn(noDeleteCases));

} // namespace
