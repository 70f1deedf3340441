// Child programs and the CMD.EXE command processor, with fake printers and
// players: small shell scripts, written by each test into a folder that is
// the whole PATH, that record their arguments and standard input.
#include "tests/platform_dos/dosfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>

using namespace dostest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace
{

// Code page 437 to UTF-8 through the C library's converter: an oracle of
// its own, independent of the program's table.
std::string Cp437ToUtf8(const std::string &in)
{
    iconv_t cd = iconv_open("UTF-8", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no CP437 converter");
    // No code page 437 character takes more than three bytes in UTF-8, so four times the input
    // leaves room. iconv counts dstLeft down as it writes, and the resize cuts off the unused
    // tail.
    std::string out(in.size() * 4, '\0');
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
        throw std::runtime_error("CP437 conversion failed");
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

// Gives each test three folders: bin is the whole PATH, spool is TMPDIR, and records holds what
// the fake programs write. Program and Recorder fill bin, Exec and Cmd start something, and Ran,
// Args and Input read records afterwards.
class CommandProcessor : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
        // The old values are copied before anything is overwritten. An unset variable is kept as
        // nullopt, apart from an empty one, so that TearDown can unset it again.
        for (const char *v : {"PATH", "TMPDIR"}) {
            const char *value = std::getenv(v);
            saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        }
        fs::create_directory(bin);
        fs::create_directory(spool);
        fs::create_directory(records);
        setenv("PATH", bin.c_str(), 1);
        setenv("TMPDIR", spool.c_str(), 1);
    }
    void TearDown() override
    {
        for (auto &[name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

    // A program in the PATH folder whose shell text is body.
    void Program(const std::string &name, const std::string &body)
    {
        fs::path file = bin / name;
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before anything can start it.
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
    }
    // A program that records its arguments (one a line) and, if readsInput,
    // its standard input, then ends with status.
    void Recorder(const std::string &name, int status = 0, bool readsInput = false)
    {
        std::string base = (records / name).string();
        // The redirection belongs to the whole loop, so the .args file appears even without
        // arguments, and Ran depends on that. The quoted $@ keeps an argument with blanks on one
        // line. cat needs its full path because PATH holds only the fakes.
        Program(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + base + ".args'\n" +
                          (readsInput ? "/bin/cat > '" + base + ".stdin'\n" : "") + "exit " +
                          std::to_string(status) + "\n");
    }
    bool Ran(const std::string &name) { return FileExists((records / (name + ".args")).string()); }
    std::string Args(const std::string &name) { return ReadFile((records / (name + ".args")).string()); }
    std::string Input(const std::string &name) { return ReadFile((records / (name + ".stdin")).string()); }
    // Emptying bin alone would not do: a record left by an earlier case would make Ran answer true
    // for a program that did not start this time.
    void ForgetPrograms()
    {
        for (const fs::path &d : {bin, records}) {
            fs::remove_all(d);
            fs::create_directory(d);
        }
    }

    // Runs program with the argument text as the program does.
    APIRET Exec(const std::string &program, const std::string &args, RESULTCODES *res,
                std::string *failed = nullptr)
    {
        // The argument block is the program name, a NUL, the argument text and two more NULs. It
        // is a named string because the call takes a pointer to writable characters.
        std::string block = program + '\0' + args + '\0' + '\0';
        // The marker lets a test tell a name written by the call from a buffer left alone.
        char objname[128] = "untouched";
        APIRET rc =
            DosExecPgm(objname, sizeof objname, EXEC_SYNC, block.data(), nullptr, res, program.c_str());
        if (failed)
            *failed = objname;
        return rc;
    }
    APIRET Cmd(const std::string &args, RESULTCODES *res) { return Exec("CMD.EXE", args, res); }

    fs::path bin = dir.path() / "bin";
    fs::path spool = dir.path() / "spool";
    fs::path records = dir.path() / "records";
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(CommandProcessor, PrintHandsTheReportToLpAsUtf8TextWithoutNuls)
{
    Recorder("lp", 0, true);
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high += static_cast<char>(b);
    // The length is given because the text holds NULs: 9 characters of label, 6 of name, 3 written
    // NULs and the literal's own terminator make 19. Later come the bytes 0x80 to 0xFF, so the
    // whole upper half of the code page is converted.
    const std::string report = std::string("Name  :  M\x81ller\0\0\0", 19) + "\r\n\x0c" + high +
                               "\x01\x1b\x7f" + std::string(5, '\0');
    WriteFile("PRINT.DAT", report);
    RESULTCODES res{9, 9};
    // The program names the file in lower case.
    ASSERT_EQ(Cmd("/C print print.dat", &res), NO_ERROR);
    EXPECT_EQ(res.codeTerminate, 0u);
    EXPECT_EQ(res.codeResult, 0u);
    ASSERT_TRUE(Ran("lp"));
    EXPECT_EQ(Args("lp"), "") << "lp gets the text on its standard input, no arguments";
    std::string printed = Input("lp");
    std::string withoutNuls;
    for (char c : report)
        if (c != '\0')
            withoutNuls += c;
    EXPECT_EQ(printed, Cp437ToUtf8(withoutNuls));
    EXPECT_EQ(printed.find('\0'), std::string::npos);
    EXPECT_NE(printed.find("M\xC3\xBCller\r\n\x0c"), std::string::npos) << "0x81 is u-umlaut; CR LF FF kept";
    EXPECT_EQ(ReadFile("PRINT.DAT"), report) << "the report itself is left for the caller";
    EXPECT_TRUE(fs::is_empty(spool)) << "the temporary text is removed";
}

TEST_F(CommandProcessor, PrintUsesLpOrElseLprAndReportsTheirOutcome)
{
    // The printer's exit status comes back in codeResult with codeTerminate 0, as the 3 of a
    // failing lp does. Having no printer is also told through codeResult, while the call itself
    // still returns NO_ERROR.
    struct Case {
        const char *what;
        int lp;  // exit status; -1: not on PATH
        int lpr; // exit status; -1: not on PATH
        RESULTCODES res;
        const char *ran; // null: nothing
    } cases[] = {
        {"lp works", 0, -1, {0, 0}, "lp"},
        {"lp fails", 3, -1, {0, 3}, "lp"},
        {"both, lp first", 0, 0, {0, 0}, "lp"},
        {"only lpr", -1, 4, {0, 4}, "lpr"},
        {"no printer", -1, -1, {0, EXEC_RESULT_NO_PROGRAM}, nullptr},
    };
    // Written once, outside the folders that ForgetPrograms empties, and used by every case, so
    // printing must leave it in place.
    WriteFile("PRINT.DAT", "page\x0c");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetPrograms();
        if (c.lp >= 0)
            Recorder("lp", c.lp, true);
        if (c.lpr >= 0)
            Recorder("lpr", c.lpr, true);
        RESULTCODES res{9, 9};
        EXPECT_EQ(Cmd("/C print print.dat", &res), NO_ERROR);
        EXPECT_EQ(res.codeTerminate, c.res.codeTerminate);
        EXPECT_EQ(res.codeResult, c.res.codeResult);
        for (const char *printer : {"lp", "lpr"})
            EXPECT_EQ(Ran(printer), c.ran && std::string(c.ran) == printer) << printer;
        if (c.ran) {
            EXPECT_EQ(Input(c.ran), "page\x0c");
        }
        EXPECT_TRUE(fs::is_empty(spool));
    }
}

TEST_F(CommandProcessor, PlayUsesTheFirstPlayerOnPath)
{
    // Each case drops the player chosen in the one before, which fixes the order as pw-play,
    // paplay, aplay. The lists run the other way, so the order in which the scripts are created
    // cannot explain the choice.
    struct Case {
        std::vector<const char *> present;
        const char *ran; // null: none
    } cases[] = {
        {{"aplay", "paplay", "pw-play"}, "pw-play"},
        {{"aplay", "paplay"}, "paplay"},
        {{"aplay"}, "aplay"},
        {{}, nullptr},
    };
    WriteFile("golf.wav", "RIFF");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ran ? c.ran : "no player");
        ForgetPrograms();
        for (const char *player : c.present)
            Recorder(player);
        RESULTCODES res{9, 9};
        EXPECT_EQ(Cmd("/C play file=golf.wav", &res), NO_ERROR);
        EXPECT_EQ(res.codeTerminate, 0u);
        EXPECT_EQ(res.codeResult, c.ran ? 0u : EXEC_RESULT_NO_PROGRAM);
        for (const char *player : c.present)
            EXPECT_EQ(Ran(player), c.ran && std::string(c.ran) == player) << player;
        if (c.ran) {
            EXPECT_EQ(Args(c.ran), "golf.wav\n");
        }
    }
}

TEST_F(CommandProcessor, FileNamesAreTakenLiterally)
{
    Recorder("lp", 0, true);
    Recorder("pw-play");
    // Would run if any shell saw the names.
    Program("x", "echo ran > '" + (records / "shell-ran").string() + "'\n");
    // Blanks, both forms of command substitution, a pipe, a redirection to y and one unmatched
    // quote of each kind: wrapping the name in either sort of quotes would not be enough to get it
    // through a shell.
    const std::string name = "a;b $(x) `x` | x > y & 'q\".dat";
    WriteFile(name, "literal");
    WriteFile("-quiet.wav", "RIFF");
    RESULTCODES res{9, 9};
    ASSERT_EQ(Cmd("/C print " + name, &res), NO_ERROR);
    EXPECT_EQ(res.codeResult, 0u);
    EXPECT_EQ(Input("lp"), "literal");
    ASSERT_EQ(Cmd("/C play file=" + name, &res), NO_ERROR);
    EXPECT_EQ(Args("pw-play"), name + "\n");
    // A name that looks like an option reaches the player as a file name.
    ASSERT_EQ(Cmd("/C play file=-quiet.wav", &res), NO_ERROR);
    EXPECT_EQ(Args("pw-play"), "./-quiet.wav\n");
    EXPECT_FALSE(FileExists((records / "shell-ran").string()));
    EXPECT_FALSE(FileExists("y"));
}

TEST_F(CommandProcessor, OtherCommandsFailWithoutRunningAnything)
{
    Recorder("lp", 0, true);
    Recorder("pw-play");
    Recorder("dir");
    WriteFile("golf.wav", "RIFF");
    // golf.wav exists, so "/C play golf.wav" fails for want of file=, and a dir script is on PATH,
    // so passing "/C dir" on to it would show. Records are not cleared between rounds, so after a
    // failure look at the first text reported.
    for (const char *args :
         {"/C dir", "/C print", "/C print nothing.dat", "/C play golf.wav",
          "/C play file=", "play file=golf.wav", "print golf.wav", "/K print golf.wav", "", "/C"}) {
        SCOPED_TRACE(std::string("\"") + args + "\"");
        // The start is 0 here, not 9, because failure is expected: a nonzero codeResult must have
        // been set by the call.
        RESULTCODES res{0, 0};
        APIRET rc = Cmd(args, &res);
        EXPECT_TRUE(rc != NO_ERROR || res.codeTerminate != 0 || res.codeResult != 0);
        EXPECT_NE(res.codeResult, 0u);
        EXPECT_FALSE(Ran("lp"));
        EXPECT_FALSE(Ran("pw-play"));
        EXPECT_FALSE(Ran("dir"));
    }
}

TEST_F(CommandProcessor, OtherProgramsRunFromTheirArgumentText)
{
    Recorder("tool", 5);
    RESULTCODES res{9, 9};
    // Two blanks or a tab separate as one blank does, so there are three arguments and no empty
    // one.
    ASSERT_EQ(Exec("tool", "one  two\tthree", &res), NO_ERROR);
    EXPECT_EQ(Args("tool"), "one\ntwo\nthree\n");
    EXPECT_EQ(res.codeTerminate, 0u);
    EXPECT_EQ(res.codeResult, 5u);

    // The shell kills itself, so codeTerminate is 1 and codeResult holds the signal number, 9, in
    // place of an exit status.
    Program("suicide", "kill -9 $$\n");
    ASSERT_EQ(Exec("suicide", "", &res), NO_ERROR);
    EXPECT_EQ(res.codeTerminate, 1u);
    EXPECT_EQ(res.codeResult, 9u);

    // A missing program fails the call itself, unlike a missing printer or player behind CMD.EXE,
    // where only codeResult tells.
    std::string failed;
    EXPECT_EQ(Exec("nothere", "x", &res, &failed), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(res.codeTerminate, 2u);
    EXPECT_EQ(res.codeResult, EXEC_RESULT_NO_PROGRAM);
    EXPECT_EQ(failed, "nothere");
}

TEST_F(CommandProcessor, ChildrenInheritTheEnvironmentAndWorkingDirectory)
{
    Program("probe", "pwd > '" + (records / "probe").string() + "'\nprintf '%s\\n' \"$TALLIVAR_PROBE\" >> '" +
                         (records / "probe").string() + "'\n");
    setenv("TALLIVAR_PROBE", "inherited value", 1);
    RESULTCODES res{9, 9};
    ASSERT_EQ(Exec("probe", "", &res), NO_ERROR);
    // Exec waits for the child, so the variable can go now, and later tests in this process do not
    // inherit it.
    unsetenv("TALLIVAR_PROBE");
    EXPECT_EQ(res.codeResult, 0u);
    EXPECT_EQ(ReadFile((records / "probe").string()), fs::current_path().string() + "\ninherited value\n");
}

} // namespace
