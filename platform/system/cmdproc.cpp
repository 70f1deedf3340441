// The program's own command processor, run for the program name "CMD.EXE".
//
// It knows the two commands the program gives it:
//   /C play file=NAME   plays NAME with the first of pw-play, paplay, aplay
//                       on PATH (argv: player NAME);
//   /C print NAME       hands NAME to lp (or lpr) on its standard input as
//                       UTF-8 text: NUL bytes dropped, code page 437 turned
//                       into Unicode, CR, LF and form feed kept so lines and
//                       pages still break, and every other control byte
//                       turned into its glyph so none can drive the printer.
// NAME is the rest of the line after blanks, taken literally: it is never
// seen by a shell. The program names its files as the old case-blind file
// system allowed ("print.dat" for PRINT.DAT), so a NAME that does not exist
// as written is looked up in the working directory without regard to case.
// NAME must be a regular file, opened without blocking: a pipe or a device
// of that name is refused, never waited on.
//
// The report is converted a block at a time into a temporary file, which
// then becomes lp's standard input: memory stays flat however long the
// report, and lp reads at its own pace. Both commands are waited for a
// bounded time (DosSetExecLimits): a print command for its limit, a sound
// for its own length, from its WAV header, and a margin.
//
// The outcome is a RESULTCODES: the child's end, or codeResult
// EXEC_RESULT_NO_PROGRAM when no player or printer program is on PATH. A
// command it does not know gives ERROR_BAD_COMMAND, a file it cannot read
// the reason; both with codeResult 1.
#include "platform/system/cp437.h"
#include "platform/system/dos.h"
#include "platform/system/dosinternal.h"
#include "platform/system/syscalltable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using dosinternal::Doing;
using dosinternal::FromErrno;
using dosinternal::WriteAll;

namespace
{

// The report is read and converted in blocks of this size.
constexpr size_t kPrintBlock = 64 * 1024;

bool SameIgnoringCase(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y)))
            return false;
    }
    return *a == *b;
}

bool StartsWithIgnoringCase(const std::string &text, const char *word)
{
    size_t n = std::strlen(word);
    return text.size() >= n && SameIgnoringCase(text.substr(0, n).c_str(), word);
}

// NAME as the file system knows it: as written when it exists (or names a
// folder), else the one entry of the working directory that matches it
// without regard to case.
std::string FindFile(const std::string &name)
{
    struct stat st = {};
    if (name.find('/') != std::string::npos || sys::Stat(name.c_str(), &st) == 0)
        return name;
    DIR *dir = sys::Opendir(".");
    if (!dir)
        return name;
    std::string found = name;
    while (struct dirent *entry = sys::Readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, name.c_str())) {
            found = entry->d_name;
            break;
        }
    }
    sys::Closedir(dir);
    return found;
}

// The printer text of the report open on `report`, converted a block at a
// time into a temporary file that is already unlinked, positioned at its
// start: whatever happens to the child or to us, nothing is left behind.
int PrinterTextInTemporaryFile(int report, dosinternal::WaitScope &wait, APIRET *rc)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tallivar-print-XXXXXX";
    int fd = sys::Mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *rc = FromErrno(errno, Doing::Writing);
        return -1;
    }
    sys::Unlink(pattern.c_str());
    std::unique_ptr<char[]> block(new char[kPrintBlock]);
    std::string text;
    text.reserve(kPrintBlock * 3); // a glyph takes three bytes at most
    *rc = NO_ERROR;
    for (;;) {
        ssize_t r = sys::Read(report, block.get(), kPrintBlock);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            *rc = FromErrno(errno, Doing::Reading);
        if (r <= 0)
            break;
        text.clear();
        AppendPrinterText(std::string_view(block.get(), static_cast<size_t>(r)), text);
        *rc = WriteAll(fd, text.data(), text.size());
        if (*rc != NO_ERROR)
            break;
        wait.Step(); // a long report takes a while: keep the windows painted
    }
    if (*rc == NO_ERROR && sys::Lseek(fd, 0, SEEK_SET) != 0)
        *rc = FromErrno(errno);
    if (*rc != NO_ERROR) {
        sys::Close(fd);
        return -1;
    }
    return fd;
}

APIRET Print(const std::string &name, RESULTCODES *res)
{
    APIRET rc = NO_ERROR;
    int report = dosinternal::OpenRegularForReading(FindFile(name), &rc);
    if (report < 0) {
        *res = {0, 1};
        return rc;
    }
    std::string printer = "lp";
    std::string path = dosinternal::FindOnPath(printer);
    if (path.empty()) {
        printer = "lpr";
        path = dosinternal::FindOnPath(printer);
    }
    if (path.empty()) {
        sys::Close(report);
        *res = {0, EXEC_RESULT_NO_PROGRAM};
        return NO_ERROR;
    }
    // The conversion reads a regular file to its end, so it always ends; the
    // time limit is the print program's.
    dosinternal::WaitScope wait;
    int text = PrinterTextInTemporaryFile(report, wait, &rc);
    sys::Close(report);
    if (text < 0) {
        *res = {0, 1};
        return rc;
    }
    rc = dosinternal::RunChild(path, false, {printer}, text, nullptr, res, dosinternal::ExecLimits().printMs);
    sys::Close(text);
    return rc;
}

APIRET Play(const std::string &name, RESULTCODES *res)
{
    for (const char *player : {"pw-play", "paplay", "aplay"}) {
        std::string path = dosinternal::FindOnPath(player);
        if (path.empty())
            continue;
        std::string file = FindFile(name);
        APIRET rc = NO_ERROR;
        int sound = dosinternal::OpenRegularForReading(file, &rc);
        if (sound < 0) {
            *res = {0, 1};
            return rc;
        }
        const long long length = dosinternal::SoundLengthMs(sound);
        sys::Close(sound);
        if (file[0] == '-')
            file = "./" + file; // a file name, never an option
        return dosinternal::RunChild(path, false, {player, file}, -1, nullptr, res,
                                     dosinternal::PlayLimitMs(length, dosinternal::ExecLimits()));
    }
    *res = {0, EXEC_RESULT_NO_PROGRAM};
    return NO_ERROR;
}

// A little-endian number of `bytes` bytes at p.
unsigned long long LittleEndian(const unsigned char *p, int bytes)
{
    unsigned long long value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// Reads exactly n bytes at the descriptor's position; false at the end of
// the file or on an error.
bool ReadExactly(int fd, unsigned char *to, size_t n)
{
    while (n > 0) {
        ssize_t r = sys::Read(fd, to, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        to += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

size_t SkipBlanks(const std::string &s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

} // namespace

namespace dosinternal
{

int OpenRegularForReading(const std::string &name, APIRET *rc)
{
    int fd = sys::Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *rc = errno == ENXIO || errno == ENODEV ? ERROR_NOT_REGULAR_FILE : FromErrno(errno, Doing::Reading);
        return -1;
    }
    struct stat st = {};
    *rc = sys::Fstat(fd, &st) != 0 ? FromErrno(errno)
          : S_ISREG(st.st_mode)    ? NO_ERROR
                                   : ERROR_NOT_REGULAR_FILE;
    if (*rc != NO_ERROR) {
        sys::Close(fd);
        return -1;
    }
    return fd;
}

long long SoundLengthMs(int fd)
{
    // "RIFF", the size of the rest, "WAVE", then chunks: a four-letter name,
    // a 32-bit size and the data, padded to an even size.
    unsigned char head[12];
    if (sys::Lseek(fd, 0, SEEK_SET) != 0 || !ReadExactly(fd, head, sizeof head) ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    unsigned long long byteRate = 0, dataBytes = 0;
    bool haveData = false;
    // A sound file has a handful of chunks; the look stops after a few dozen.
    for (int chunk = 0; chunk < 64 && !(byteRate && haveData); ++chunk) {
        unsigned char header[8];
        if (!ReadExactly(fd, header, sizeof header))
            break;
        const unsigned long long size = LittleEndian(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !ReadExactly(fd, format, sizeof format))
                return -1;
            byteRate = LittleEndian(format + 8, 4); // after format, channels, sample rate
            if (sys::Lseek(fd, static_cast<off_t>(size - sizeof format + (size & 1)), SEEK_CUR) < 0)
                break;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A size of 0xFFFFFFFF is a stream of unknown length.
            if (size == 0xFFFFFFFFull)
                return -1;
            dataBytes = size;
            haveData = true;
            if (!byteRate && sys::Lseek(fd, static_cast<off_t>(size + (size & 1)), SEEK_CUR) < 0)
                break;
        } else if (sys::Lseek(fd, static_cast<off_t>(size + (size & 1)), SEEK_CUR) < 0) {
            break;
        }
    }
    if (!byteRate || !haveData)
        return -1;
    return static_cast<long long>(dataBytes * 1000 / byteRate);
}

unsigned long PlayLimitMs(long long lengthMs, const EXECLIMITS &limits)
{
    if (lengthMs < 0 || static_cast<unsigned long long>(lengthMs) >= limits.playLimitMs)
        return limits.playLimitMs;
    return std::min<unsigned long>(limits.playLimitMs,
                                   static_cast<unsigned long>(lengthMs) + limits.playMarginMs);
}

APIRET RunCommandProcessor(const std::string &commandLine, RESULTCODES *res)
{
    *res = {0, 1};
    size_t i = SkipBlanks(commandLine, 0);
    if (!StartsWithIgnoringCase(commandLine.substr(i), "/C"))
        return ERROR_BAD_COMMAND;
    size_t verbStart = SkipBlanks(commandLine, i + 2);
    size_t verbEnd = verbStart;
    while (verbEnd < commandLine.size() && commandLine[verbEnd] != ' ' && commandLine[verbEnd] != '\t')
        ++verbEnd;
    std::string verb = commandLine.substr(verbStart, verbEnd - verbStart);
    std::string rest = commandLine.substr(SkipBlanks(commandLine, verbEnd));

    if (SameIgnoringCase(verb.c_str(), "print") && !rest.empty())
        return Print(rest, res);
    if (SameIgnoringCase(verb.c_str(), "play") && StartsWithIgnoringCase(rest, "file=") && rest.size() > 5)
        return Play(rest.substr(5), res);
    return ERROR_BAD_COMMAND;
}

} // namespace dosinternal
