// The program's own command processor, run for the program name "CMD.EXE".
//
// It knows the two commands the program gives it:
//   /C play file=NAME   plays NAME with the first of pw-play, paplay, aplay
//                       on PATH (argv: player NAME);
//   /C print NAME       hands NAME to lp (or lpr) on its standard input as
//                       UTF-8 text: NUL bytes dropped, code page 437 turned
//                       into Unicode, control bytes (CR, LF, form feed ...)
//                       kept, so a form feed still starts a new page.
// NAME is the rest of the line after blanks, taken literally: it is never
// seen by a shell. The program names its files as the old case-blind file
// system allowed ("print.dat" for PRINT.DAT), so a NAME that does not exist
// as written is looked up in the working directory without regard to case.
//
// The outcome is a RESULTCODES: the child's end, or codeResult
// EXEC_RESULT_NO_PROGRAM when no player or printer program is on PATH. A
// command it does not know gives ERROR_BAD_COMMAND, a file it cannot read
// the reason; both with codeResult 1.
#include "platform/dos.h"
#include "platform/dosinternal.h"
#include "platform/syscalltable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using dosinternal::Doing;
using dosinternal::FromErrno;

namespace
{

// Unicode of the code page 437 bytes 0x80 to 0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The report as UTF-8: NULs dropped, bytes below 0x80 kept as they are.
std::string PrintableText(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) {
        if (b == 0)
            continue;
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        char16_t u = kCp437High[b - 0x80];
        if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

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

APIRET ReadWholeFile(const std::string &name, std::string *bytes)
{
    int fd = sys::Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return FromErrno(errno, Doing::Reading);
    char chunk[64 * 1024];
    APIRET rc = NO_ERROR;
    for (;;) {
        ssize_t r = sys::Read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            rc = FromErrno(errno, Doing::Reading);
        if (r <= 0)
            break;
        bytes->append(chunk, static_cast<size_t>(r));
    }
    sys::Close(fd);
    return rc;
}

// A temporary file holding text, already unlinked, positioned at its start:
// whatever happens to the child or to us, nothing is left behind.
int TextInTemporaryFile(const std::string &text, APIRET *rc)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tallivar-print-XXXXXX";
    int fd = sys::Mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *rc = FromErrno(errno, Doing::Writing);
        return -1;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t w = sys::Write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            *rc = w == 0 ? ERROR_DISK_FULL : FromErrno(errno, Doing::Writing);
            break;
        }
        done += static_cast<size_t>(w);
    }
    if (done == text.size() && sys::Lseek(fd, 0, SEEK_SET) != 0)
        *rc = FromErrno(errno);
    sys::Unlink(pattern.c_str());
    if (done < text.size() || *rc != NO_ERROR) {
        if (*rc == NO_ERROR)
            *rc = ERROR_WRITE_FAULT;
        sys::Close(fd);
        return -1;
    }
    return fd;
}

APIRET Print(const std::string &name, RESULTCODES *res)
{
    std::string bytes;
    APIRET rc = ReadWholeFile(FindFile(name), &bytes);
    if (rc != NO_ERROR) {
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
        *res = {0, EXEC_RESULT_NO_PROGRAM};
        return NO_ERROR;
    }
    int fd = TextInTemporaryFile(PrintableText(bytes), &rc);
    if (fd < 0) {
        *res = {0, 1};
        return rc;
    }
    rc = dosinternal::RunChild(path, false, {printer}, fd, nullptr, res);
    sys::Close(fd);
    return rc;
}

APIRET Play(const std::string &name, RESULTCODES *res)
{
    for (const char *player : {"pw-play", "paplay", "aplay"}) {
        std::string path = dosinternal::FindOnPath(player);
        if (path.empty())
            continue;
        std::string file = FindFile(name);
        if (file[0] == '-')
            file = "./" + file; // a file name, never an option
        return dosinternal::RunChild(path, false, {player, file}, -1, nullptr, res);
    }
    *res = {0, EXEC_RESULT_NO_PROGRAM};
    return NO_ERROR;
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
