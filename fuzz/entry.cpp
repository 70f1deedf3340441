// The libFuzzer entry of one harness (TALLIVAR_HARNESS names it). The
// harness works in a private temporary directory, made and entered once at
// start and removed at exit; a property that does not hold aborts, which
// libFuzzer keeps as a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz/harness.h"

namespace
{

std::filesystem::path workDir;

void RemoveWorkDir()
{
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(workDir, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Statistics show the wait pointer: a Qt application on no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "tallivar-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("tallivar fuzz: no working directory");
        std::exit(1);
    }
    workDir = pattern;
    std::atexit(RemoveWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *failed = fuzzing::TALLIVAR_HARNESS(data, size)) {
        std::fprintf(stderr, "tallivar fuzz: %s\n", failed);
        std::abort();
    }
    return 0;
}
