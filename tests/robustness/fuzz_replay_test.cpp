// Every committed fuzz input replayed through its harness without libFuzzer:
// the seed corpus (small valid files) and every case a fuzzing run once
// found failing (fuzz/regressions), so a fault found once stays mended.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/harness.h"
#include "tests/support/tempdir.h"

namespace
{

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    return files;
}

class FuzzReplay : public testsupport::InTempDir
{
};

TEST_F(FuzzReplay, EveryCorpusAndRegressionCasePasses)
{
    const fs::path root = TALLIVAR_FUZZ_DIR;
    for (const fuzzing::Harness &harness : fuzzing::Harnesses()) {
        std::vector<fs::path> seeds = Inputs(root / "corpus" / harness.name);
        EXPECT_FALSE(seeds.empty()) << harness.name << " has no seed corpus";
        std::vector<fs::path> inputs = seeds;
        for (const fs::path &p : Inputs(root / "regressions" / harness.name))
            inputs.push_back(p);
        for (const fs::path &input : inputs) {
            std::ifstream in(input, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const char *failed =
                harness.run(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            EXPECT_EQ(failed, nullptr) << harness.name << " on " << input.string() << ": " << failed;
        }
    }
}

} // namespace
