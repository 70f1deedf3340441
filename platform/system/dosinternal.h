// Between the portable core of the system services and a backend; private
// to platform/system.
//
// The portable core (result texts, the command processor's parsing, the
// sound-length reader, the waits and limits of child programs, the test
// clock) calls the few functions a backend provides below; a backend
// implements those and every function of dos.h, and uses the core's helpers.
#pragma once

#include "platform/system/dos.h"

#include <string>
#include <vector>

// ---- results only the backends give -----------------------------------------
// The program never names these; it shows them with DosErrorText.
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_BAD_FORMAT = 11;      // a child program that cannot be run
constexpr APIRET ERROR_NOT_SAME_DEVICE = 17; // a move between file systems
constexpr APIRET ERROR_WRITE_PROTECT = 19;   // the file system is read-only
constexpr APIRET ERROR_BAD_COMMAND = 22;     // a command the command processor does not know
constexpr APIRET ERROR_NOT_SUPPORTED = 50;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206; // a name too long

// ---- FILESTATUS3(L)::attrFile ---------------------------------------------
constexpr ULONG FILE_READONLY = 0x0001;  // the owner may not write it
constexpr ULONG FILE_DIRECTORY = 0x0010; // a folder

namespace dosinternal
{

// ======== provided by the portable core ========

// Whether DosOpen's flags and mode make one of the opens it knows: a known
// action for an existing and for a missing file (not both "fail"), an access,
// DENYWRITE or DENYNONE, and no emptying of a file through a handle that
// only reads.
bool ValidOpenArguments(ULONG fsOpenFlags, ULONG fsOpenMode);

// The limits DosSetExecLimits set.
const EXECLIMITS &ExecLimits();

// A wait of the process services: the hook hears WAIT_BEGIN when the
// outermost scope begins and WAIT_END when it ends; Step() calls it with
// WAIT_STEP.
class WaitScope
{
  public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
    void Step();
};

// Runs one command line of the program's own command processor ("/C print
// NAME", "/C play file=NAME") through the backend's PrintFile and PlayFile
// and fills *res with its outcome; ERROR_BAD_COMMAND for any other line.
APIRET RunCommandProcessor(const std::string &commandLine, RESULTCODES *res);

// Whether two names are equal without regard to the case of ASCII letters
// (the command processor's file names).
bool SameIgnoringCase(const char *a, const char *b);

// Reads a file from its start for WavLengthMs.
class ByteSource
{
  public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes; false at the end of the file or on an error.
    virtual bool Read(unsigned char *to, size_t n) = 0;
    // Skips n bytes; false on an error.
    virtual bool Skip(unsigned long long n) = 0;
};

// The playing time of a WAV sound in milliseconds, read from its RIFF
// header (the "fmt " chunk's byte rate and the "data" chunk's size); -1
// when the header does not say.
long long WavLengthMs(ByteSource &source);

// How long a sound of lengthMs (-1: unknown) may play: its length and the
// margin, at most the play limit.
unsigned long PlayLimitMs(long long lengthMs, const EXECLIMITS &limits);

// ======== provided by each backend ========

// "/C print NAME": prints the regular file NAME (looked up as the command
// processor does) within ExecLimits().printMs; *res as DosExecPgm's.
APIRET PrintFile(const std::string &name, RESULTCODES *res);

// "/C play file=NAME": plays the WAV sound NAME within its PlayLimitMs.
APIRET PlayFile(const std::string &name, RESULTCODES *res);

// Starts the program `name` (searched for as the system searches for
// programs) with argv (argv[0] is `name`) and waits for it under a
// WaitScope; env as DosExecPgm's pEnv. Fills *res; an error result when it
// could not start.
APIRET RunProgram(const std::string &name, const std::vector<std::string> &argv, PCSZ env, RESULTCODES *res);

// The local date and time from the system clock.
void LocalDateTime(DATETIME *pdt);

// The folder the data folder is made in (DosEnterDataFolder): its full name
// in UTF-8, ended by the system's folder separator; an error result when
// the system names none.
APIRET UserDocumentsFolder(std::string *folder);

// Makes the folder `name` unless a folder of that name exists, and makes
// it the working directory; ERROR_FILE_EXISTS when something that is not a
// folder has the name.
APIRET EnterFolder(const std::string &name);

// The text for ERROR_GEN_FAILURE: what the system last reported, in the
// lower-case style of DosErrorText. Never null.
PCSZ SystemFailureText();

} // namespace dosinternal
