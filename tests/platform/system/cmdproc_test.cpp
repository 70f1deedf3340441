// Child programs and the CMD.EXE command processor, with fake printers and
// players: small shell scripts, written by each test into a folder that is
// the whole PATH, that record their arguments and standard input.
#include "tests/platform/system/dosfixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <thread>

#include "platform/system/posix/posixinternal.h"
#include "tests/platform/system/wavbytes.h"
#include "tests/support/watchdog.h"

using namespace dostest;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::Watchdog;
using testsupport::WriteFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace
{

// Code page 437 to UTF-8 through the C library's converter: an oracle of
// its own, independent of the program's table.
std::string Cp437ToUtf8(const std::string &in)
{
    iconv_t cd = iconv_open("UTF-8", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no CP437 converter");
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

class CommandProcessor : public testsupport::InTempDir
{
  protected:
    void SetUp() override
    {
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
        DosSetExecLimits(nullptr);
        for (auto &[name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

    // A program in the PATH folder whose shell text is body.
    void Program(const std::string &name, const std::string &body)
    {
        fs::path file = bin / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
    }
    // A program that records its arguments (one a line) and, if readsInput,
    // its standard input, then ends with status.
    void Recorder(const std::string &name, int status = 0, bool readsInput = false)
    {
        std::string base = (records / name).string();
        Program(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + base + ".args'\n" +
                          (readsInput ? "/bin/cat > '" + base + ".stdin'\n" : "") + "exit " +
                          std::to_string(status) + "\n");
    }
    bool Ran(const std::string &name) { return FileExists((records / (name + ".args")).string()); }
    std::string Args(const std::string &name) { return ReadFile((records / (name + ".args")).string()); }
    std::string Input(const std::string &name) { return ReadFile((records / (name + ".stdin")).string()); }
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
        std::string block = program + '\0' + args + '\0' + '\0';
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
    const std::string report =
        std::string("Name  :  M\x81ller\0\0\0", 19) + "\r\n\x0c" + high + std::string(5, '\0');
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

// Control bytes in a name (from a file written by hand or by an older
// version) must not drive the printer: only the report's own line and page
// ends stay controls, every other one is printed as its glyph. The report
// is long enough to be converted in several blocks.
TEST_F(CommandProcessor, PrintTurnsControlBytesInTextIntoTheirGlyphs)
{
    Recorder("lp", 0, true);
    struct Glyph {
        char byte;
        const char *utf8;
    } glyphs[] = {
        {'\x01', "\u263A"}, {'\x07', "\u2022"}, {'\x08', "\u25D8"}, {'\x09', "\u25CB"},
        {'\x0B', "\u2642"}, {'\x0E', "\u266B"}, {'\x1B', "\u2190"}, {'\x7F', "\u2302"},
    };
    std::string name = "Ann", shown = "Ann";
    for (const Glyph &g : glyphs) {
        name += std::string(1, g.byte) + "[2J";
        shown += std::string(g.utf8) + "[2J";
    }
    const std::string block = std::string("\r\nName  :  ") + name + std::string(7, '\0') + "\r\n\x0c";
    const std::string text = std::string("\r\nName  :  ") + shown + "\r\n\x0c";
    std::string report, expected;
    while (report.size() < 200 * 1024) {
        report += block;
        expected += text;
    }
    WriteFile("PRINT.DAT", report);
    RESULTCODES res{9, 9};
    ASSERT_EQ(Cmd("/C print PRINT.DAT", &res), NO_ERROR);
    EXPECT_EQ(res.codeResult, 0u);
    const std::string printed = Input("lp");
    EXPECT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected)
        << "the first difference is at byte "
        << std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end()).first -
               printed.begin();
    for (char control = 1; control < 0x20; ++control)
        if (control != '\r' && control != '\n' && control != '\f') {
            EXPECT_EQ(printed.find(control), std::string::npos) << "control byte " << int(control);
        }
}

TEST_F(CommandProcessor, PrintUsesLpOrElseLprAndReportsTheirOutcome)
{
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
    for (const char *args :
         {"/C dir", "/C print", "/C print nothing.dat", "/C play golf.wav",
          "/C play file=", "play file=golf.wav", "print golf.wav", "/K print golf.wav", "", "/C"}) {
        SCOPED_TRACE(std::string("\"") + args + "\"");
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
    ASSERT_EQ(Exec("tool", "one  two\tthree", &res), NO_ERROR);
    EXPECT_EQ(Args("tool"), "one\ntwo\nthree\n");
    EXPECT_EQ(res.codeTerminate, 0u);
    EXPECT_EQ(res.codeResult, 5u);

    Program("suicide", "kill -9 $$\n");
    ASSERT_EQ(Exec("suicide", "", &res), NO_ERROR);
    EXPECT_EQ(res.codeTerminate, 1u);
    EXPECT_EQ(res.codeResult, 9u);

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
    unsetenv("TALLIVAR_PROBE");
    EXPECT_EQ(res.codeResult, 0u);
    EXPECT_EQ(ReadFile((records / "probe").string()), fs::current_path().string() + "\ninherited value\n");
}

} // namespace

namespace
{

// Whether process pid has ended (gone, or a zombie nobody reaped), looked
// at for a second at most: a killed process takes a moment to go.
bool Ended(pid_t pid)
{
    for (int i = 0; i < 100; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() &&
            (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

TEST_F(CommandProcessor, TheLengthOfASoundComesFromItsWavHeader)
{
    struct Case {
        const char *what;
        std::string file;
        long long ms; // -1: unknown
    } cases[] = {
        {"CD sound of two seconds", Wav({Format(44100, 2, 16), {"data", 352800, std::string(64, 'x')}}),
         2000},
        {"a list chunk first, an odd one padded",
         Wav({{"LIST", 5, std::string("abcde") + '\0'}, Format(8000, 1, 8, 18), {"data", 4000, ""}}), 500},
        {"the data before its format", Wav({{"data", 16000, std::string(16000, 'x')}, Format(8000, 1, 16)}),
         1000},
        {"no data chunk", Wav({Format(8000, 1, 8)}), -1},
        {"no format chunk", Wav({{"data", 8000, ""}}), -1},
        {"a rate of 0", Wav({Format(0, 1, 8), {"data", 8000, ""}}), -1},
        {"a stream of unknown length", Wav({Format(8000, 1, 8), {"data", 0xFFFFFFFFu, ""}}), -1},
        {"a format chunk cut short", Wav({{"fmt ", 16, "abc"}}), -1},
        {"not RIFF", Wav({Format(8000, 1, 8), {"data", 8000, ""}}, "RIFX"), -1},
        {"not WAVE", Wav({Format(8000, 1, 8), {"data", 8000, ""}}, "RIFF", "AVI "), -1},
        {"four bytes", "RIFF", -1},
        {"empty", "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("golf.wav", c.file);
        APIRET rc = NO_ERROR;
        int fd = dosinternal::OpenRegularForReading("golf.wav", &rc);
        ASSERT_GE(fd, 0) << rc;
        EXPECT_EQ(dosinternal::SoundLengthMs(fd), c.ms);
        close(fd);
    }
    // The sound is stopped after its length and the margin, never later
    // than the limit, which also stands for a length not known.
    const EXECLIMITS limits = {60000, 2000, 15000};
    EXPECT_EQ(dosinternal::PlayLimitMs(-1, limits), 15000u);
    EXPECT_EQ(dosinternal::PlayLimitMs(0, limits), 2000u);
    EXPECT_EQ(dosinternal::PlayLimitMs(2000, limits), 4000u);
    EXPECT_EQ(dosinternal::PlayLimitMs(14000, limits), 15000u);
    EXPECT_EQ(dosinternal::PlayLimitMs(3600000, limits), 15000u);
}

// A print program that never ends is stopped at the limit, together with
// what it started, also when it ignores the polite SIGTERM. The limit is
// shortened to 300 ms here; the watchdog allows that, the second between
// SIGTERM and SIGKILL and a few seconds more.
TEST_F(CommandProcessor, AStuckPrintCommandIsStoppedWithEverythingItStarted)
{
    const EXECLIMITS limits = {300, 100, 1000};
    DosSetExecLimits(&limits);
    WriteFile("PRINT.DAT", "page\x0c");
    const std::string child = (records / "child").string();
    struct Case {
        const char *what;
        std::string lp;
    } cases[] = {
        {"lp waits for its child", "/bin/sleep 600 & echo $! > '" + child + "'\nwait\n"},
        {"lp and its child ignore SIGTERM",
         "trap '' TERM\n/bin/sleep 600 & echo $! > '" + child + "'\nwait\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetPrograms();
        Program("lp", c.lp);
        RESULTCODES res{9, 9};
        const Clock::time_point began = Clock::now();
        {
            Watchdog bound(milliseconds(5000), std::string("a stuck print command: ") + c.what);
            ASSERT_EQ(Cmd("/C print print.dat", &res), NO_ERROR);
        }
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - began);
        EXPECT_EQ(res.codeTerminate, EXEC_STOPPED_AT_LIMIT);
        EXPECT_GE(took.count(), 300);
        const std::string pid = ReadFile(child);
        ASSERT_FALSE(pid.empty()) << "lp did not start its child";
        EXPECT_TRUE(Ended(std::stoi(pid))) << "the print command's child is still running";
        EXPECT_TRUE(fs::is_empty(spool)) << "the temporary text is removed";
    }
}

// A player that never ends is stopped after the sound's own length and the
// margin (here 200 + 300 ms, well before the limit of 4 s), or after the
// limit when the length is not known (here 700 ms): start-up never waits for
// ever.
TEST_F(CommandProcessor, AStuckPlayerIsStoppedAfterTheSoundsLength)
{
    Program("pw-play", "exec /bin/sleep 600\n");
    struct Case {
        const char *what;
        std::string sound;
        EXECLIMITS limits;
        long long stoppedAfter; // ms
    } cases[] = {
        {"a sound of 200 ms",
         Wav({Format(8000, 1, 8), {"data", 1600, std::string(1600, 'x')}}),
         {60000, 300, 4000},
         500},
        {"a sound of unknown length", "RIFF", {60000, 300, 700}, 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DosSetExecLimits(&c.limits);
        WriteFile("golf.wav", c.sound);
        RESULTCODES res{9, 9};
        const Clock::time_point began = Clock::now();
        {
            Watchdog bound(milliseconds(c.limits.playLimitMs + 4000),
                           std::string("a stuck player: ") + c.what);
            ASSERT_EQ(Cmd("/C play file=golf.wav", &res), NO_ERROR);
        }
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - began);
        EXPECT_EQ(res.codeTerminate, EXEC_STOPPED_AT_LIMIT);
        EXPECT_GE(took.count(), c.stoppedAfter);
        EXPECT_LT(took.count(), c.stoppedAfter + 1500) << "stopped long after its limit";
    }
}

// A pipe, a folder or a device under the report's or the sound's name is
// refused at once: nothing is run, and nothing waits for a writer.
TEST_F(CommandProcessor, OnlyRegularFilesArePrintedOrPlayed)
{
    Recorder("lp", 0, true);
    Recorder("pw-play");
    for (const char *kind : {"pipe", "folder"}) {
        for (const char *name : {"PRINT.DAT", "golf.wav"}) {
            SCOPED_TRACE(std::string(name) + " is a " + kind);
            fs::remove_all(name);
            if (std::string(kind) == "pipe")
                ASSERT_EQ(mkfifo(name, 0600), 0);
            else
                fs::create_directory(name);
            RESULTCODES res{9, 9};
            APIRET rc;
            {
                Watchdog bound(milliseconds(5000), std::string("a command on a ") + kind);
                rc = Cmd(std::string(name) == "golf.wav" ? "/C play file=golf.wav" : "/C print print.dat",
                         &res);
            }
            EXPECT_EQ(rc, ERROR_NOT_REGULAR_FILE);
            EXPECT_NE(res.codeResult, 0u);
            EXPECT_FALSE(Ran("lp"));
            EXPECT_FALSE(Ran("pw-play"));
            fs::remove_all(name);
        }
    }
}

} // namespace
