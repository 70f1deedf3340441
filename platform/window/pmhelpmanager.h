// Inside the window layer: the seam between the help manager's portable
// part (pmhelpmanager.cpp) and the help window each backend draws.
//
// The portable part keeps the help instances (each an object window with
// its library, help table, cover page and associated frame), answers
// HM_DISPLAY_HELP and HM_SET_COVERPAGE_SIZE, finds the panel for F1 and
// reads the help library from the folders searched. A backend gives it one
// help window per instance, made on the instance's first panel and kept
// (hidden when closed) until the instance is destroyed, and the few things
// that depend on the system: its files and its folders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/pm.h"
#include "platform/window/pmhelplib.h"
#include "platform/window/pmtable.h" // PmSetHelpKeyHandler, PmCreateObjectWindow

namespace pm
{

// The help window of one help instance, as a backend draws it.
class HelpWindow
{
  public:
    virtual ~HelpWindow() = default; // closes the window
    // Shows panel `id` (the library has it) and opens the window; the
    // window that was active before gets the focus back when it closes.
    virtual void Display(USHORT id) = 0;
};

// Given by the backend: a help window (not yet shown) over `library`, with
// the title `title` (code page 437), placed by HelpWindowPlace.
std::unique_ptr<HelpWindow> MakeHelpWindow(std::shared_ptr<const HelpLibrary> library,
                                           const std::string &title, const RECTL &coverPage);

// Given by the backend: whether a file is there, and its bytes (false when
// it cannot be read). Paths are the folders' strings joined with "/".
bool HelpFileExists(const std::string &path);
bool ReadHelpFile(const std::string &path, std::string &bytes);
// Given by the backend: whether a library name is a whole path.
bool IsAbsoluteHelpPath(const std::string &name);
// Given by the backend: the usual folders searched for the help library
// (the working directory, the program's own folder, the installed data).
std::vector<std::string> DefaultHelpLibraryFolders();
// Given by the backend: tells the developer why a library was refused.
void WarnHelpLibrary(const std::string &path, const std::string &error);

// The help window's size when nothing limits it, in logical pixels.
constexpr int DEFAULT_HELP_WIDTH = 640;
constexpr int DEFAULT_HELP_HEIGHT = 480;

// A rectangle with its origin at the screen's upper left, y downwards.
struct HelpRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};
// Where a help window of `width` by `height` goes: no bigger than the cover
// page (when one was set, in the platform's coordinates with the origin
// lower left) or the screen's `available` area, centred on the cover page.
HelpRect HelpWindowPlace(const RECTL &coverPage, const HelpRect &available, int width, int height);

} // namespace pm
