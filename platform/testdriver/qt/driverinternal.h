// Inside the test driver's Qt part: what its files share.
#pragma once

#include "platform/testdriver/backend.h"
#include "platform/testdriver/driverstate.h"

class QWidget;

namespace pmtest
{

// Presses and releases `key` in `target` (nothing when it is null).
void SendNamedKey(QWidget *target, KeyName key);

} // namespace pmtest
