// Printing tests: each runs in its own directory with the program's
// resources loaded, John Smith and Lakeside Links chosen, and a fake lp
// first on PATH that keeps what it was given to print.
#pragma once

#include <string>
#include <vector>

#include "tests/support/dialogtest.h"
#include "tests/support/tempdir.h"

namespace reporttest
{

// What the fake lp does.
enum class FakeLp {
    Prints,  // keeps its input and succeeds
    Fails,   // keeps its input, complains and ends with status 1
    Killed,  // is killed by a signal
    Missing, // no lp or lpr on PATH at all
    Hangs,   // never ends (nor does the program it starts)
};

class Printing : public testsupport::DialogTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    void UseFakeLp(FakeLp behaviour);
    // What lp was given on its standard input the last time it ran.
    std::string Printed() const;
    // How often lp ran.
    int PrintRuns() const;
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const;

  private:
    std::string savedPath_;
};

// PRINT.DAT as the command processor hands it on: NUL bytes dropped
// (the texts in these tests are plain ASCII).
std::string WithoutNuls(const std::string &bytes);

} // namespace reporttest
