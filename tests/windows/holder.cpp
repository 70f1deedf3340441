// Another program holding a file open, for the Windows tests:
//   holder NAME MS        opens NAME for reading as the C runtime does
//                         (sharing reading and writing, not deletion),
//   holder NAME MS none   opens NAME sharing nothing at all, as a backup or
//                         sync tool may,
// then makes HELD, keeps NAME open for MS milliseconds (or until a file
// RELEASE appears, for a test that is done with it sooner) and ends.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "none") == 0))
        return 2;
    std::FILE *held = nullptr;
    HANDLE exclusive = INVALID_HANDLE_VALUE;
    if (argc == 4) {
        exclusive =
            CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (exclusive == INVALID_HANDLE_VALUE)
            return 1;
    } else {
        held = std::fopen(argv[1], "rb");
        if (!held)
            return 1;
    }
    std::FILE *marker = std::fopen("HELD", "wb");
    if (marker)
        std::fclose(marker);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[2]));
    while (std::chrono::steady_clock::now() < until) {
        if (GetFileAttributesA("RELEASE") != INVALID_FILE_ATTRIBUTES)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (held)
        std::fclose(held);
    else
        CloseHandle(exclusive);
    return 0;
}
