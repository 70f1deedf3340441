// The command line's options, their help and version texts, and where the
// answers go. Parsing is plain and strict: an option the program does not
// know is refused (exit status 2), never ignored, so a typing mistake does
// not open the window on the wrong folder.
#include "app/commandline.h"

#include <cstring>

#include "app/csvexport.h"
#include "app/foldercheck.h"
#include "platform/system/dos.h"
#include "platform/window/pm.h"

#ifndef TALLIVAR_VERSION
// A build may define this beforehand. It has to be a string literal, because VERSION joins it to
// the literals beside it.
#define TALLIVAR_VERSION "5.0"
#endif

namespace
{

// What could not be written to a console (a Windows program started from
// Explorer has none): shown in a message box once the answer is complete.
std::string unsaid;
// One error text among those collected is enough to give the whole box the error icon.
bool unsaidIsError = false;

// Tries the stream first and keeps the text only when the handle is invalid. Output and error
// texts share one string, so the box shows them in the order they were said.
void Put(ULONG stream, const std::string &text)
{
    if (text.empty())
        return;
    if (DosPutText(stream, text.c_str()) == ERROR_INVALID_HANDLE) {
        unsaid += text;
        unsaidIsError = unsaidIsError || stream == PUT_ERROR;
    }
}

// Shows what had no console to go to, if anything.
void ShowUnsaid()
{
    // Returning here keeps an answer that reached its console from touching the window layer at
    // all.
    if (unsaid.empty())
        return;
    // A closed standard stream on a system whose windows need a display
    // that is not there: nowhere left to say it.
    char why[200];
    // The display is asked for before anything of the window layer is started; without one the
    // text is dropped.
    if (!PmQueryDisplay(why, sizeof why)) {
        unsaid.clear();
        return;
    }
    // The message box needs an anchor and a message queue, made here for it alone and released in
    // reverse order.
    HAB anchor = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchor, 0);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, unsaid.c_str(), "Tallivar", 0,
                  MB_OK | (unsaidIsError ? MB_ERROR : 0));
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor);
    // Emptied so that a later call does not show the same text again.
    unsaid.clear();
}

const char USAGE_HINT[] = "Try 'tallivar --help' for more information.\n";

// Adjacent literals form one string. The options and exit statuses told here are decided in
// ParseCommandLine, AnswerCommandLine and the functions it runs, so a change there needs one here.
const char HELP[] = "Usage: tallivar [--data-folder]\n"
                    "       tallivar --check [DIR]\n"
                    "       tallivar --export-csv OUTDIR [DIR] [--force]\n"
                    "       tallivar --help | --version\n"
                    "\n"
                    "Tallivar keeps golf score records: golfers, courses and the rounds they\n"
                    "played, hole by hole, with statistics and handicaps worked out from them.\n"
                    "Without options it opens its window and keeps its data in the directory\n"
                    "it is started in.\n"
                    "\n"
                    "Options:\n"
                    "  --data-folder    open the window on the data folder (~/Tallivar; on\n"
                    "                   Windows Documents\\Tallivar), made on first use, as the\n"
                    "                   desktop's menu entry does\n"
                    "  --check [DIR]    check the data in DIR (default: the current directory)\n"
                    "                   and report what is wrong with it; changes nothing\n"
                    "  --export-csv OUTDIR [DIR]\n"
                    "                   write golfers.csv, courses.csv, rounds.csv and\n"
                    "                   statistics.csv of the data in DIR (default: the current\n"
                    "                   directory) into OUTDIR, made if missing; changes nothing\n"
                    "                   in DIR and works while Tallivar has DIR open\n"
                    "  --force          with --export-csv: replace those files in OUTDIR\n"
                    "  --help           show this help and exit\n"
                    "  --version        show the version and exit\n"
                    "\n"
                    "Where the data lives: GOLFER.DAT, COURSE.DAT and ROUNDS.DAT in the\n"
                    "working directory. Deletions keep the previous file as GOLFER.BAK,\n"
                    "COURSE.BAK or ROUNDS.BAK.\n"
                    "\n"
                    "Exit status: the window ends with 1 after a normal end and 0 when it\n"
                    "cannot start; 1 when there is no display to open it on. --help and\n"
                    "--version: 0. --check: 0 whole and clean, 1 something reported, 2 the data\n"
                    "cannot be read. --export-csv: 0 written, 1 refused (a file of those names\n"
                    "exists in OUTDIR), 2 the data cannot be read or the files not written.\n"
                    "A wrong option or a missing argument: 2.\n"
                    "\n"
                    "The manual page tells more: man tallivar\n";

const char VERSION[] = "Tallivar " TALLIVAR_VERSION "\n"
                       "Copyright (C) 2026 the Tallivar developers.\n"
                       "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                       "This is free software: you are free to change and redistribute it.\n"
                       "There is NO WARRANTY, to the extent permitted by law.\n";

// A lone "-" and an empty argument both count as operands. A folder whose name begins with a dash
// must be given as ./-name.
bool IsOption(const char *arg)
{
    return arg[0] == '-' && arg[1] != '\0';
}

// Starts from a fresh CommandLine, so no folder or flag read before the mistake reaches the
// caller.
CommandLine Misused(std::string error)
{
    CommandLine line;
    line.action = CommandAction::Misused;
    line.error = std::move(error);
    return line;
}

} // namespace

void Say(const std::string &text)
{
    Put(PUT_OUTPUT, text);
}

void SayError(const std::string &text)
{
    Put(PUT_ERROR, text);
}

// Works in two passes: the loop picks out the action and collects up to two operands, then the
// switch gives the operands their meaning. Operands may therefore stand before or after their
// option: "--export-csv out data" and "out --export-csv data" give the same result.
CommandLine ParseCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    // Needed because line.action starts as Window, which differs from every option's action:
    // without this flag the first option would be refused as a conflict.
    bool actionSet = false;
    std::string operands[2];
    int operandCount = 0;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        CommandAction action = CommandAction::Window;
        if (std::strcmp(arg, "--force") == 0) {
            // Only noted here, since --export-csv may still follow; whether the two go together is
            // tested after the loop.
            line.force = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            action = CommandAction::Help;
        else if (std::strcmp(arg, "--version") == 0)
            action = CommandAction::Version;
        else if (std::strcmp(arg, "--data-folder") == 0)
            action = CommandAction::DataFolder;
        else if (std::strcmp(arg, "--check") == 0)
            action = CommandAction::Check;
        else if (std::strcmp(arg, "--export-csv") == 0)
            action = CommandAction::Export;
        else if (IsOption(arg))
            return Misused(std::string("unknown option '") + arg + "'");
        else {
            // Also keeps the index below within the two elements of operands.
            if (operandCount == 2)
                return Misused(std::string("one folder too many: '") + arg + "'");
            operands[operandCount++] = arg;
            continue;
        }
        // --help and --version answer whatever else is on the line.
        if (action == CommandAction::Help || action == CommandAction::Version) {
            // A fresh answer drops what was read so far, and the scan ends: "--help --bogus" shows
            // the help, while "--bogus --help" has already returned as misuse.
            CommandLine answer;
            answer.action = action;
            return answer;
        }
        // Repeating the same option is accepted, so "--check --check" is one check; "--check
        // --export-csv" is refused.
        if (actionSet && line.action != action)
            return Misused(std::string("'") + arg + "' cannot go with the option before it");
        line.action = action;
        actionSet = true;
    }
    switch (line.action) {
    case CommandAction::Window:
    case CommandAction::DataFolder:
        if (operandCount > 0)
            return Misused("unexpected argument '" + operands[0] + "'");
        break;
    case CommandAction::Check:
        if (operandCount > 1)
            return Misused("--check takes one folder; '" + operands[1] + "' is one too many");
        // With no operand this stays empty, and EnterDataDir then remains in the working
        // directory.
        line.dataDir = operands[0];
        break;
    case CommandAction::Export:
        if (operandCount == 0)
            return Misused("--export-csv needs the folder to write into (OUTDIR)");
        // The output folder is the required operand and comes first: "--export-csv out data"
        // writes into out from data. With one operand, dataDir stays empty.
        line.outputDir = operands[0];
        line.dataDir = operands[1];
        break;
    // Help, Version and Misused have returned inside the loop, so they do not arrive here.
    default:
        break;
    }
    // Tested last, so a wrong count of operands is reported before a misplaced --force.
    if (line.force && line.action != CommandAction::Export)
        return Misused("--force goes with --export-csv only");
    return line;
}

int AnswerCommandLine(const CommandLine &line)
{
    // Window and DataFolder leave this value as it is; the caller is expected to open the window
    // for them instead of calling here.
    int status = 2;
    switch (line.action) {
    case CommandAction::Help:
        Say(HELP);
        status = 0;
        break;
    case CommandAction::Version:
        Say(VERSION);
        status = 0;
        break;
    case CommandAction::Check:
        // The check and the export write their own messages through Say and SayError, and their
        // status of 0, 1 or 2 is passed on unchanged.
        status = RunFolderCheck(line.dataDir);
        break;
    case CommandAction::Export:
        status = RunCsvExport(line.outputDir, line.dataDir, line.force);
        break;
    case CommandAction::Misused:
        // The error text carries neither the program's name nor a line end; both are added here,
        // and the hint follows on its own line.
        SayError("tallivar: " + line.error + "\n" + USAGE_HINT);
        status = 2;
        break;
    case CommandAction::Window:
    case CommandAction::DataFolder:
        break;
    }
    // Comes after the whole answer, so everything without a console appears in one box rather than
    // one box per text.
    ShowUnsaid();
    return status;
}

// The reason is joined to a std::string, so it must not be null.
int SayNoDisplay(const char *why)
{
    SayError(std::string("tallivar: no display to open the window on (") + why +
             "); start Tallivar from a desktop session, or with tools/run, which starts a virtual one\n");
    // This path does not pass through AnswerCommandLine, so it has to show the collected text
    // itself. ShowUnsaid asks for the display again: with neither console nor display, only the
    // exit status remains.
    ShowUnsaid();
    return 1;
}
