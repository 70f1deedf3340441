// Inside the window layer: what the frame code (pmframe.cpp) gives the
// rest of the layer: the application-wide keys (the help hooks and object
// windows are pmtable.h's).
#pragma once

#include "platform/window/pmtable.h"

namespace pm
{

// Installs the application-wide keys (Alt+Space, F1) once.
void InstallGlobalKeys();

} // namespace pm
