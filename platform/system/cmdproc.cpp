// The program's own command processor, run for the program name "CMD.EXE":
// the part every backend shares.
//
// It knows the two commands the program gives it:
//   /C play file=NAME   plays the sound file NAME;
//   /C print NAME       prints the text file NAME.
// NAME is the rest of the line after blanks, taken literally: it is never
// seen by a shell. Anything else is ERROR_BAD_COMMAND (codeResult 1). The
// backend does the playing and printing (PrintFile, PlayFile): it looks NAME
// up without regard to case (the program names its files as the old
// case-blind file system allowed: "print.dat" for PRINT.DAT), refuses what
// is not a regular file, and keeps to the time limits (a print command's
// own, a sound's length from its WAV header, read here, and a margin).
#include "platform/system/dosinternal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{

bool StartsWithIgnoringCase(const std::string &text, const char *word)
{
    size_t n = std::strlen(word);
    return text.size() >= n && dosinternal::SameIgnoringCase(text.substr(0, n).c_str(), word);
}

// A little-endian number of `bytes` bytes at p.
unsigned long long LittleEndian(const unsigned char *p, int bytes)
{
    unsigned long long value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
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

bool SameIgnoringCase(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y)))
            return false;
    }
    return *a == *b;
}

long long WavLengthMs(ByteSource &source)
{
    // "RIFF", the size of the rest, "WAVE", then chunks: a four-letter name,
    // a 32-bit size and the data, padded to an even size.
    unsigned char head[12];
    if (!source.Read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    unsigned long long byteRate = 0, dataBytes = 0;
    bool haveData = false;
    // A sound file has a handful of chunks; the look stops after a few dozen.
    for (int chunk = 0; chunk < 64 && !(byteRate && haveData); ++chunk) {
        unsigned char header[8];
        if (!source.Read(header, sizeof header))
            break;
        const unsigned long long size = LittleEndian(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !source.Read(format, sizeof format))
                return -1;
            byteRate = LittleEndian(format + 8, 4); // after format, channels, sample rate
            if (!source.Skip(size - sizeof format + (size & 1)))
                break;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A size of 0xFFFFFFFF is a stream of unknown length.
            if (size == 0xFFFFFFFFull)
                return -1;
            dataBytes = size;
            haveData = true;
            if (!byteRate && !source.Skip(size + (size & 1)))
                break;
        } else if (!source.Skip(size + (size & 1))) {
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
        return PrintFile(rest, res);
    if (SameIgnoringCase(verb.c_str(), "play") && StartsWithIgnoringCase(rest, "file=") && rest.size() > 5)
        return PlayFile(rest.substr(5), res);
    return ERROR_BAD_COMMAND;
}

} // namespace dosinternal
