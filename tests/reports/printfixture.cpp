/*
 * Runs print tests against a shell script named lp, written into a bin directory of the test's own
 * and found through PATH. SetUp saves PATH before the first script is installed, and TearDown puts
 * it back last. The script leaves its traces in lp-runs and lp-input, which PrintRuns and Printed
 * read afterwards.
 */
#include "tests/reports/printfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/system/syscalls.h"
#include "platform/testdriver/testdriver.h"
#include "platform/window/pmres.h"
#include "resources/catalogue.h"
#include "state/appstate.h"

namespace reporttest
{

void Printing::SetUp()
{
    DialogTest::SetUp();
    SetChosenGolfer("John Smith");
    SetChosenCourse("Lakeside Links");
    const char *path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
    UseFakeLp(FakeLp::Prints);
}

void Printing::TearDown()
{
    DosSetExecLimits(nullptr);
    syscall_faults::Clear();
    DialogTest::TearDown();
    testsupport::SetEnvironment("PATH", savedPath_);
}

void Printing::UseFakeLp(FakeLp behaviour)
{
    const std::filesystem::path bin = dir.path() / "bin";
    // A test may switch behaviour midway, so the earlier script must go first; Missing relies on
    // this.
    std::filesystem::remove_all(bin);
    std::filesystem::create_directory(bin);
    if (behaviour == FakeLp::Missing) {
        // The saved PATH is left out here, as it may hold a real lp or lpr.
        testsupport::SetEnvironment("PATH", bin.string());
        return;
    }
    const std::string here = dir.path().string();
    // The run is noted first, so a killed or hanging lp is counted too.
    std::string script = "#!/bin/sh\necho run >> '" + here + "/lp-runs'\n";
    switch (behaviour) {
    case FakeLp::Prints:
        script += "cat > '" + here + "/lp-input'\nexit 0\n";
        break;
    case FakeLp::Fails:
        script += "cat > '" + here + "/lp-input'\necho 'lp: no default destination' >&2\nexit 1\n";
        break;
    case FakeLp::Killed:
        script += "kill -9 $$\n";
        break;
    case FakeLp::Hangs:
        // sleep is a child of the script, so ending the script alone would leave it running.
        script += "sleep 600 &\nwait\n";
        break;
    case FakeLp::Missing:
        break;
    }
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run.
    std::ofstream(bin / "lp") << script;
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    testsupport::SetEnvironment("PATH", bin.string() + ":" + savedPath_);
}

std::string Printing::Printed() const
{
    return testsupport::ReadFile((dir.path() / "lp-input").string());
}

int Printing::PrintRuns() const
{
    std::ifstream in(dir.path() / "lp-runs");
    int runs = 0;
    for (std::string line; std::getline(in, line);)
        ++runs;
    return runs;
}

std::vector<std::string> Printing::Messages() const
{
    std::vector<std::string> texts;
    for (const pmtest::MessageBoxRecord &box : pmtest::MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

std::string WithoutNuls(const std::string &bytes)
{
    std::string text;
    for (char c : bytes)
        if (c != '\0')
            text += c;
    return text;
}

} // namespace reporttest
