// The seam between the help window's two halves on Win32, in plain C++
// types as wnative.h is: pmhelp.cpp speaks the window contract and keeps
// the panels, their history and the focus; whelp.cpp speaks Windows and
// draws the window and reads the files.
//
// The help window is a top-level window of standard controls, so screen
// readers read it as they read any dialog: the panel in a read-only
// multi-line entry field (its title the first line), then one push button
// per panel its links lead to, and Back, Contents and Close. In the text,
// Tab and Shift+Tab select the next and the previous link (a screen reader
// says the words selected) and Enter follows the link selected, as in a
// web page; past its last link Tab goes on to the buttons. Enter or Space
// on a button presses it, a double click on a link follows it, Escape
// closes the window.
#pragma once

#include <string>
#include <vector>

#include "platform/window/win32/wnative.h"

namespace wn
{

// ---- the help window ----------------------------------------------------------
struct HelpLink {
    unsigned target = 0;
    std::string words; // UTF-8
};
// Where a link's words stand in a page's text (bytes of the UTF-8).
struct HelpSpan {
    unsigned target = 0;
    std::size_t begin = 0, length = 0;
};
struct HelpPage {
    std::string text; // UTF-8, lines ending in "\n"
    std::vector<HelpSpan> spans;
    std::vector<HelpLink> links; // the buttons
    bool canGoBack = false;
};
// What the reader asked of a help window (Windows side -> contract side).
enum class HelpEvent {
    Follow,   // a link: panel = its target
    Back,     // the Back button
    Contents, // the Contents button
    Closed,   // Escape, Close, the title bar's close or Alt+F4: the window is hidden already
};
// Implemented on the contract's side.
void OnHelpEvent(Native help, HelpEvent event, unsigned panel);

// Makes a help window, hidden, titled `title`, its outer rectangle given
// in pixels (upper-left origin); its text in `font` (null: the system's
// message font).
Native CreateHelpWindow(const std::wstring &title, int x, int y, int cx, int cy, void *font);
// Shows a page in a help window; the focus goes to its text when the
// window has it.
void ShowHelpPage(Native help, const HelpPage &page);
// Puts the focus on the text, at its start.
void FocusHelpText(Native help);
// The parts of a help window, for the focus and for tests.
enum class HelpPart { Text, Back, Contents, Close };
Native HelpPartOf(Native help, HelpPart part);
// A control's text as UTF-8 with "\n" line ends, and the part of an
// entry field's text that is selected.
std::string HelpControlText(Native w);
std::string HelpSelectedText(Native w);
// The link buttons of a help window, in tab order.
std::vector<Native> HelpLinkButtons(Native help);
// The screen's area for windows (without the task bar), in pixels, and
// how many pixels a logical one is on it.
void WorkArea(int &x, int &y, int &cx, int &cy);
double PixelsPerLogical();

// ---- files and folders, for the help library -------------------------------------
// Paths are UTF-8 and may use "/" or "\".
bool FileExists(const std::string &path);
bool ReadWholeFile(const std::string &path, std::string &bytes);
bool IsAbsolutePath(const std::string &path);
std::string WorkingFolder();
std::string ProgramFolder();
// A line for the developer (the debugger's output).
void DebugMessage(const std::string &text);

} // namespace wn
