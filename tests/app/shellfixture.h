// The base of the tests that run the whole program on the offscreen
// platform: a private working directory with fake `lp` first on PATH, the
// program's resources, a screen of 1024 x 768, and helpers that start the
// program and send it commands as its action bar does.
#pragma once

#include <string>
#include <vector>

#include "platform/window/pm.h"
#include "tests/support/tempdir.h"

namespace shelltest
{

// The help library in the source tree.
std::string HelpLibrarySource();

// A fake program first on PATH that records its arguments and standard
// input in files named after it, then exits with `status`.
void FakeProgram(const std::string &name, int status);

// Chooses "John Smith" and "Lakeside", or clears them, and rebuilds the
// status text.
void Choose(bool golfer, bool course);

// One round of John Smith on Lakeside, a course rated 70 with par 4s.
void WriteFixtureFiles();

class Shell : public testsupport::InTempDir
{
  protected:
    void SetUp() override;
    void TearDown() override;
    void Start();
    // Sends a command as the menu does, expecting `dialogs` dialogs; records
    // the dialogs it opened (each ended with Escape) and whether the program
    // asked for the window to be repainted. A dialog more than expected is
    // ended by the driver's timeout and reported as a failure.
    std::vector<ULONG> Command(USHORT id, std::size_t dialogs, bool *repainted = nullptr);

    std::string oldPath_;
    std::vector<std::string> helpFolders_;
    bool started_ = false;
};

} // namespace shelltest
