// Another program holding a file open, for the Windows rewrite tests:
//   holder NAME MS   opens NAME for reading as the C runtime does (sharing
//                    reading and writing, not deletion), makes HELD, keeps
//                    NAME open for MS milliseconds and ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    std::FILE *held = std::fopen(argv[1], "rb");
    if (!held)
        return 1;
    std::FILE *marker = std::fopen("HELD", "wb");
    if (marker)
        std::fclose(marker);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    std::fclose(held);
    return 0;
}
