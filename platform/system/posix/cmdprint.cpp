// Printing and playing for the command processor, over POSIX.
//
//   /C play file=NAME   plays NAME with the first of pw-play, paplay, aplay
//                       on PATH (argv: player NAME);
//   /C print NAME       hands NAME to lp (or lpr) on its standard input as
//                       UTF-8 text: NUL bytes dropped, code page 437 turned
//                       into Unicode, CR, LF and form feed kept so lines and
//                       pages still break, and every other control byte
//                       turned into its glyph so none can drive the printer.
// A NAME that does not exist as written is looked up in the working
// directory without regard to case. NAME must be a regular file, opened
// without blocking: a pipe or a device of that name is refused, never
// waited on.
//
// The report is converted a block at a time into a temporary file, which
// then becomes lp's standard input: memory stays flat however long the
// report, and lp reads at its own pace. Both commands are waited for a
// bounded time (DosSetExecLimits). When no player or printer program is on
// PATH, codeResult is EXEC_RESULT_NO_PROGRAM.
#include "platform/system/cp437.h"
#include "platform/system/posix/posixinternal.h"
#include "platform/system/posix/syscalltable.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace dosinternal
{
namespace
{

// The report is read and converted in blocks of this size.
constexpr size_t kPrintBlock = 64 * 1024;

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
int PrinterTextInTemporaryFile(int report, WaitScope &wait, APIRET *rc)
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

// A descriptor read from its start, for WavLengthMs.
class FdSource : public ByteSource
{
  public:
    explicit FdSource(int fd) : fd_(fd) {}
    bool Read(unsigned char *to, size_t n) override
    {
        while (n > 0) {
            ssize_t r = sys::Read(fd_, to, n);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            to += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    bool Skip(unsigned long long n) override
    {
        return n <= 0x7FFFFFFFFFFFFFFFull && sys::Lseek(fd_, static_cast<off_t>(n), SEEK_CUR) >= 0;
    }

  private:
    int fd_;
};

} // namespace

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
    if (sys::Lseek(fd, 0, SEEK_SET) != 0)
        return -1;
    FdSource source(fd);
    return WavLengthMs(source);
}

APIRET PrintFile(const std::string &name, RESULTCODES *res)
{
    APIRET rc = NO_ERROR;
    int report = OpenRegularForReading(FindFile(name), &rc);
    if (report < 0) {
        *res = {0, 1};
        return rc;
    }
    std::string printer = "lp";
    std::string path = FindOnPath(printer);
    if (path.empty()) {
        printer = "lpr";
        path = FindOnPath(printer);
    }
    if (path.empty()) {
        sys::Close(report);
        *res = {0, EXEC_RESULT_NO_PROGRAM};
        return NO_ERROR;
    }
    // The conversion reads a regular file to its end, so it always ends; the
    // time limit is the print program's.
    WaitScope wait;
    int text = PrinterTextInTemporaryFile(report, wait, &rc);
    sys::Close(report);
    if (text < 0) {
        *res = {0, 1};
        return rc;
    }
    rc = RunChild(path, false, {printer}, text, nullptr, res, ExecLimits().printMs);
    sys::Close(text);
    return rc;
}

APIRET PlayFile(const std::string &name, RESULTCODES *res)
{
    for (const char *player : {"pw-play", "paplay", "aplay"}) {
        std::string path = FindOnPath(player);
        if (path.empty())
            continue;
        std::string file = FindFile(name);
        APIRET rc = NO_ERROR;
        int sound = OpenRegularForReading(file, &rc);
        if (sound < 0) {
            *res = {0, 1};
            return rc;
        }
        const long long length = SoundLengthMs(sound);
        sys::Close(sound);
        if (file[0] == '-')
            file = "./" + file; // a file name, never an option
        return RunChild(path, false, {player, file}, -1, nullptr, res, PlayLimitMs(length, ExecLimits()));
    }
    *res = {0, EXEC_RESULT_NO_PROGRAM};
    return NO_ERROR;
}

} // namespace dosinternal
