// Inside the test driver's Qt part: what its files share.
#pragma once

#include "platform/testdriver/testdriver.h"

class QWidget;

namespace pmtest
{

// Puts the driver's hooks into the window layer (once).
void InstallHooks();
// Presses and releases `key` in `target` (nothing when it is null).
void SendNamedKey(QWidget *target, KeyName key);

} // namespace pmtest
