// The help manager's part of the window contract beside pm.h: the result
// codes its calls give, where it looks for the help library, and the test
// control that points it elsewhere (inert until a test sets it). Every
// backend's help manager gives these; the Qt one is qt/pmhelp.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/system/os2def.h"

// ulReturnCode of WinCreateHelpInstance (0: the instance works), and the
// answer of HM_DISPLAY_HELP for a panel it cannot show.
constexpr ULONG HMERR_NO_HELP_LIBRARY = 0x1001;  // no such file in any of the places searched
constexpr ULONG HMERR_BAD_HELP_LIBRARY = 0x1002; // found, but not readable as a help library
constexpr ULONG HMERR_NO_HELP_TABLE = 0x1003;    // the help table is not in the program's resources
constexpr ULONG HMERR_BAD_ARGUMENTS = 0x1004;    // no HELPINIT, or no library name in it
constexpr ULONG HMERR_NO_PANEL = 0x1005;         // HM_DISPLAY_HELP: the library lacks the panel

// The folders searched for the help library, in order: the working
// directory, the program's own folder, the installed data directory.
std::vector<std::string> HelpLibraryFolders();

// Tests: search these folders instead (null: the usual ones again).
void SetHelpLibraryFoldersForTests(const std::vector<std::string> *folders);
