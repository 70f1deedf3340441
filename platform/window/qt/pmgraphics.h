// Inside the window layer: what the graphics code (pmgraphics.cpp) gives the
// frame's client windows.
#pragma once

#include <QColor>

#include "platform/window/pmspaces.h"

class QPainter;

namespace pm
{

// Drawing colour of a colour index.
QColor ColourOf(LONG colour, bool foreground);
// A client's paintEvent lends its QPainter to the presentation spaces
// meanwhile (BeginClientPaint, EndClientPaint).

} // namespace pm
