// The base of the tests that open the program's real dialogs: each test runs
// in its own directory with the program's resources loaded, nothing chosen
// and the test driver fresh; a dialog left open or a control not found fails
// it, and so does a script that found no dialog by the end.
#pragma once

#include <functional>

#include "platform/window/pm.h"
#include "tests/support/tempdir.h"

namespace testsupport
{

class DialogTest : public InTempDir
{
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Opens dialog `id` with `procedure` the way the main window does (list
// dialogs start with listFilled 0), runs `script` once it is up, and
// returns the dialog's result when it has ended.
ULONG RunDialog(ULONG id, PFNWP procedure, const std::function<void(HWND dialog)> &script);

} // namespace testsupport
