// The texts the command line's answers share: CSV quoting (RFC 4180), the
// proposed date form with its century window, and the bytes a typed name
// may hold.
#include <string>

#include <gtest/gtest.h>

#include "app/clitext.h"
#include "app/commandline.h"

namespace
{

// Each test feeds literal inputs to one of the text helpers or to the command line parser and
// compares the result exactly, mostly from a table with one row per rule or edge case. The CSV
// helpers append to a string the caller owns, so rows and fields build up in it in call order. The
// date helpers and the name check answer for a single text. The parser turns a whole argument list
// into an action with its folders, the force flag and, on misuse, an error text.
TEST(CsvField, QuotedExactlyWhenItMustBe)
{
    // A comma, a quote, a line feed or a carriage return forces quotes, and quotes inside are
    // doubled. A lone quote thus becomes four: the opening one, the doubled pair and the closing
    // one. Outer spaces, semicolons and bytes above 0x7f are written bare.
    const struct {
        std::string field, written;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" leading and trailing ", " leading and trailing "},
        {"semi;colon", "semi;colon"},
        {"Zo\xc3\xab", "Zo\xc3\xab"},
    };
    for (const auto &c : cases) {
        std::string out;
        AppendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
}

TEST(CsvRow, CommasBetweenAndCrLfAtTheEnd)
{
    std::string out;
    CsvRow(out).Field("a").Field("").Field("b,c").End();
    // A second row on the same string is added after the first, and its first field gets no comma
    // before it.
    CsvRow row(out);
    row.Field("x");
    row.End();
    EXPECT_EQ(out, "a,,\"b,c\"\r\nx\r\n");
}

TEST(ProposedDate, TwoDigitsEachARealDayWithTheCenturyWindow)
{
    // The window turns at 69: 69 gives 1969 and 68 gives 2068. It is applied before the day is
    // checked, so 00/02/29 is a real day in the leap year 2000, while 99 and 01 mean 1999 and
    // 2001, which have no 29 February.
    const struct {
        const char *date, *iso;
    } cases[] = {
        {"95/06/14", "1995-06-14"},
        {"69/01/01", "1969-01-01"},
        {"68/12/31", "2068-12-31"},
        {"00/02/29", "2000-02-29"},
        {"99/02/29", ""},
        {"01/02/29", ""},
        {"95/13/01", ""},
        {"95/00/10", ""},
        {"95/04/31", ""},
        {"95/06/00", ""},
        {"14.6.95", ""},
        {"95/6/14", ""},
        {"95-06-14", ""},
        {"", ""},
        {"95/06/1x", ""},
        {"95/06/140", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsoDateOfRound(c.date), c.iso) << c.date;
        // An empty iso marks a refused date, so both functions must agree on every row.
        EXPECT_EQ(DateOfProposedForm(c.date), *c.iso != '\0') << c.date;
    }
}

TEST(NameBytes, ControlBytesAreNotTyped)
{
    EXPECT_TRUE(NameBytesTyped("John Smith"));
    EXPECT_TRUE(NameBytesTyped("Ch\x83teau \x7f")); // code page 437 letters and the house picture
    EXPECT_FALSE(NameBytesTyped("Tab\there"));
    // Control bytes are tried from 0x01 up to 0x1f, the last one below the space; 0x7f and bytes
    // above it are accepted.
    EXPECT_FALSE(NameBytesTyped(std::string("\x01", 1)));
    EXPECT_FALSE(NameBytesTyped("\x1f"));
}

TEST(CommandLine, OptionsAndOperands)
{
    // The first operand of --export-csv is the output folder and the second the data folder;
    // --force may stand before or after. Help wins over --check, but not over an unknown option
    // before it. Two actions together, or a third operand, are misuse.
    const struct {
        std::vector<const char *> args;
        CommandAction action;
        const char *dataDir, *outputDir;
        bool force;
    } cases[] = {
        {{}, CommandAction::Window, "", "", false},
        {{"--data-folder"}, CommandAction::DataFolder, "", "", false},
        {{"--check"}, CommandAction::Check, "", "", false},
        {{"--check", "dir"}, CommandAction::Check, "dir", "", false},
        {{"--export-csv", "out"}, CommandAction::Export, "", "out", false},
        {{"--export-csv", "out", "dir", "--force"}, CommandAction::Export, "dir", "out", true},
        {{"--force", "--export-csv", "out"}, CommandAction::Export, "", "out", true},
        {{"--bogus", "--help"}, CommandAction::Misused, "", "", false},
        {{"--check", "--help"}, CommandAction::Help, "", "", false},
        {{"-"}, CommandAction::Misused, "", "", false}, // an operand the window program does not take
        {{"--export-csv", "a", "b", "c"}, CommandAction::Misused, "", "", false},
        {{"--check", "--data-folder"}, CommandAction::Misused, "", "", false},
    };
    for (const auto &c : cases) {
        // The program name takes the first place as in a real argv, so the empty row is parsed
        // with a count of 1.
        std::vector<const char *> argv = {"tallivar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char *a : c.args)
            shown += std::string(a) + " ";
        EXPECT_EQ(line.action, c.action) << shown << line.error;
        // On misuse only the presence of an error text is checked; the folders and the flag are
        // not compared.
        if (line.action == CommandAction::Misused) {
            EXPECT_FALSE(line.error.empty()) << shown;
            continue;
        }
        EXPECT_EQ(line.dataDir, c.dataDir) << shown;
        EXPECT_EQ(line.outputDir, c.outputDir) << shown;
        EXPECT_EQ(line.force, c.force) << shown;
    }
}

} // namespace
