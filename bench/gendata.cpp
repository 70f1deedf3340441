// tallivar_gendata DIR [--rounds N] [--golfers G] [--courses C] [--seed S]
//
// Writes GOLFER.DAT, COURSE.DAT and ROUNDS.DAT of generated data (the
// benchmarks' data, fixed seed) into DIR, made if missing. For trying the
// program on a big log by hand, and for tools/bench.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/generate.h"

namespace
{

int Usage(const char *program)
{
    std::fprintf(stderr, "usage: %s DIR [--rounds N] [--golfers G] [--courses C] [--seed S]\n", program);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    benchdata::DataSize size;
    unsigned seed = benchdata::SEED;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc)
                return Usage(argv[0]);
            char *end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || end == argv[i] || n < 0)
                return Usage(argv[0]);
            if (arg == "--rounds")
                size.rounds = n;
            else if (arg == "--golfers" && n > 0)
                size.golfers = static_cast<int>(n);
            else if (arg == "--courses" && n > 0)
                size.courses = static_cast<int>(n);
            else if (arg == "--seed")
                seed = static_cast<unsigned>(n);
            else
                return Usage(argv[0]);
        } else if (dir.empty()) {
            dir = arg;
        } else {
            return Usage(argv[0]);
        }
    }
    if (dir.empty())
        return Usage(argv[0]);

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], dir.c_str(), error.message().c_str());
        return 1;
    }
    const std::string problem = benchdata::GenerateData(dir, size, seed);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
        return 1;
    }
    std::printf("%s: %ld rounds, %d golfers, %d courses\n", dir.c_str(), size.rounds, size.golfers,
                size.courses);
    return 0;
}
