// Where a list box's vertical scroll bar stands on the screen, and a timer
// that runs through a drag, for the thumb drag test's program
// (thumbdrag.cpp). Plain C++ types, so that the program itself need not
// include the Windows headers.
#pragma once

namespace scrollbar
{

struct Place {
    int x = 0;                         // the bar's middle, across
    int trackTop = 0, trackBottom = 0; // between the arrows, down
    int thumbTop = 0, thumbBottom = 0;
};

// The vertical scroll bar of `list` (a native window) in screen pixels;
// false when the list has none.
bool Vertical(void *list, Place &place);

// Calls `call` every `ms` from whatever loop takes this thread's messages:
// the program's, or the scroll bar's own while its thumb is dragged.
void Every(unsigned ms, void (*call)());

} // namespace scrollbar
