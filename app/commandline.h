// The command line: what a user may type after `tallivar` in a terminal.
// Without options the program opens its window in the working directory;
// --data-folder opens it in the user's data folder. The other options are
// answered in text, without a window and without a display: --help,
// --version, --check [DIR] and --export-csv OUTDIR [DIR] [--force].
#pragma once

#include <string>

enum class CommandAction {
    Window,     // the window program, in the working directory
    DataFolder, // the window program, in the user's data folder
    Help,
    Version,
    Check,
    Export,
    Misused, // an unknown option or a missing argument: `error` says which
};

struct CommandLine {
    CommandAction action = CommandAction::Window;
    std::string dataDir;   // --check and --export-csv: the data folder ("": the working directory)
    std::string outputDir; // --export-csv
    bool force = false;    // --export-csv: replace existing files
    std::string error;     // Misused: one line, without the program's name
};

// Reads the arguments (argv[1] on). Never fails: a line it cannot take is
// CommandAction::Misused.
CommandLine ParseCommandLine(int argc, const char *const *argv);

// Answers a text action (all but Window and DataFolder) and returns the
// exit status: 0 done (a check: whole and clean), 1 a check found something
// or an export was refused, 2 misused, or the data could not be read or the
// files not written.
int AnswerCommandLine(const CommandLine &line);

// Says the window program cannot start for want of a display (why: the
// window layer's reason) and how to start it. Returns the exit status, 1.
int SayNoDisplay(const char *why);

// Text for the user: to standard output (or error), or, for a program
// started without a console (Windows, from Explorer), in a message box
// when the answer ends. Collected and written at once.
void Say(const std::string &text);
void SayError(const std::string &text);
