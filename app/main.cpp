// The program's entry point. The working directory holds the data files:
// started from a shell or a file manager, the program works where it was
// started. The one argument it knows, --data-folder, is what the Start
// menu's entry passes: work in the user's data folder, made on first use.
#include <cstring>

#include "app/startup.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"

int main(int argc, char **argv)
{
    WinSetProgramResources(&ProgramResources());
    if (argc > 1 && std::strcmp(argv[1], "--data-folder") == 0 && !EnterDataFolder())
        return 0;
    return RunTallivar();
}
