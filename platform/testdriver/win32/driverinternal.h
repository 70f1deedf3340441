// Inside the test driver's Win32 part: what its contract-side files share.
#pragma once

#include <string>

#include "platform/testdriver/backend.h"
#include "platform/testdriver/driverstate.h"
#include "platform/testdriver/win32/wdriver.h"

namespace pmtest
{

// Presses and releases `key` in `target` (nothing when it is null), and
// lets the backend's loop handle both.
void SendNamedKey(wn::Native target, KeyName key);
// Handles every native message waiting (the input just posted among them).
void Settle();

} // namespace pmtest

namespace pmtest
{
// Ends a pull-down left open by AltKey (menus.cpp).
void CloseMenus();
} // namespace pmtest
