// Inside the window layer: the seam between the help manager's portable
// part (pmhelpmanager.cpp) and the help window each backend draws.
//
// The portable part keeps the help instances (each an object window with
// its library, help table, cover page and associated frame), answers
// HM_DISPLAY_HELP and HM_SET_COVERPAGE_SIZE, finds the panel for F1 and
// reads the help library from the folders searched. A backend gives it one
// help window per instance, made on the instance's first panel and kept
// (hidden when closed) until the instance is destroyed, and the few things
// that depend on the system: its files and its folders (backend.h).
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
