// The program's entry point. It takes no arguments: the working directory
// holds the data files.
#include "app/startup.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"

int main()
{
    WinSetProgramResources(&ProgramResources());
    return RunTallivar();
}
