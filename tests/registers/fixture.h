// Shared pieces of the register dialog tests: each test runs in its own
// directory with the program's resources loaded and nothing chosen, opens
// a real dialog with WinDlgBox and drives it through pmtest as a user
// would, then checks the files byte for byte and the application state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/pm.h"
#include "tests/support/dialogtest.h"
#include "tests/support/recordbytes.h"

namespace registertest
{

using RegisterDialogs = testsupport::DialogTest;
using testsupport::RunDialog;

// Record bytes as they lie in the files, built from the field offsets.
using recordbytes::GolferBytes;
using recordbytes::Join;
std::string CourseBytes(const std::string &name, const std::string &rating, const std::string &slope,
                        const std::string &length, const std::string &pars /* 18 characters */);
std::string RoundBytes(const std::string &golfer, const std::string &course, const std::string &date);

// The index of the first list item with this text, -1 when there is none.
int FindItem(HWND dialog, ULONG listId, const std::string &text);

// The texts of every message box shown since the test began.
std::vector<std::string> MessageTexts();

} // namespace registertest
