// The help window of the Win32 backend as the test driver sees it: what it
// shows and the native controls a test presses keys in. Inert: reading it
// changes nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/window/pm.h"

namespace pm
{

struct HelpWindowFacts {
    bool exists = false, visible = false;
    HWND record = NULLHANDLE;    // the help window's window record
    void *native = nullptr;      // its Windows HWND
    std::string title, text;     // UTF-8: the window's title, the panel's text (its title first)
    std::string selected;        // the part of the text selected (a link, by Tab)
    int width = 0, height = 0;   // its outer size in pixels
    void *textControl = nullptr; // the read-only text
    void *back = nullptr;        // the Back button
    bool backEnabled = false;
    std::vector<void *> links; // the link buttons in tab order
};
// The newest help window alive; `exists` false when there is none.
HelpWindowFacts NewestHelpWindow();

} // namespace pm
