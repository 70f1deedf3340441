// The program's entry point. Without arguments it opens its window in the
// working directory, which holds the data files: started from a shell or a
// file manager, the program works where it was started. --data-folder is
// what the menu entries pass: work in the user's data folder, made on first
// use. The other options are answered in text, with no window and no
// display (app/commandline.h).
#include "app/commandline.h"
#include "app/startup.h"
#include "platform/window/pm.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"

int main(int argc, char **argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.action != CommandAction::Window && line.action != CommandAction::DataFolder)
        return AnswerCommandLine(line);
    // Asked before the window layer starts, which would end the process
    // without a word a user could act on.
    char why[256] = "";
    if (!PmQueryDisplay(why, sizeof why))
        return SayNoDisplay(why);
    WinSetProgramResources(&ProgramResources());
    if (line.action == CommandAction::DataFolder && !EnterDataFolder())
        return 0;
    return RunTallivar();
}
