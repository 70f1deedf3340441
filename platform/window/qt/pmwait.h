// Inside the window layer: the modal wait (pmwait.cpp).
#pragma once

namespace pm
{

// Installs the window layer's hook for the waits of the process services:
// windows stay painted, input is refused.
void InstallModalWait();

} // namespace pm
