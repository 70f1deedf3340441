// Stands in for tallivar.exe in the install test while the Windows build
// makes no program yet: it starts as the program does (with --data-folder
// it enters the user's data folder, through the same system call) and then
// writes STARTED.TXT in its working directory, holding its arguments, and
// ends. The test sees from that file where a start through the Start menu
// entry works.
#include <cstdio>
#include <cstring>

#include "platform/system/dos.h"

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--data-folder") == 0) {
        char folder[400] = {};
        APIRET rc = DosEnterDataFolder(folder, sizeof folder);
        if (rc != NO_ERROR) {
            std::fprintf(stderr, "%s: %s\n", folder, DosErrorText(rc));
            return 2;
        }
    }
    std::FILE *out = std::fopen("STARTED.TXT", "wb");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 1;
}
