// Shared pieces of the round dialog tests: each test runs in its own
// directory with the program's resources, a golfer and a course chosen and
// the clock fixed at 14 June 1995; it opens a real dialog with WinDlgBox,
// drives it through pmtest as a user would and checks ROUNDS.DAT byte for
// byte.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/pm.h"
#include "tests/support/dialogtest.h"
#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"

namespace roundtest
{

class RoundDialogs : public testsupport::InTempDir
{
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Fixes the clock at this local date (noon).
void SetToday(USHORT year, UCHAR month, UCHAR day);

using testsupport::RunDialog;

// The 133 bytes of a round as they lie in ROUNDS.DAT. `date` is the date
// field's bytes (padded with NULs to 10); `scores` holds one character per
// hole, a blank for an empty cell.
std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date,
                       const std::string &scores);
using recordbytes::Join;

// Every item of a list box, top to bottom.
std::vector<std::string> Items(HWND dialog, ULONG listId);

// The texts of every message box shown since the test began.
std::vector<std::string> MessageTexts();

} // namespace roundtest
