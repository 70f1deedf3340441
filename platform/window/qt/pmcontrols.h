// Inside the window layer: dialog controls.
#pragma once

#include <vector>

#include "platform/window/pm.h"
#include "platform/window/pmres.h"

class QWidget;

namespace pm
{

// Makes control `item` of a dialog whose widget is `dialogWidget` and whose
// height is `dialogHeight` pixels; NULLHANDLE for an unknown class.
HWND CreateControl(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, int dialogHeight);
// A click on a push button, as the mouse or Enter gives it.
void PressButton(HWND button);
// Names the controls of a dialog for screen readers: an entry field or a
// list box by the static text just before it in `controls` (template
// order), a list box without one by the dialog's title; a dialog without a
// title bar by its static texts that name no control (a notice's message).
void NameForScreenReaders(HWND dialog, const std::vector<HWND> &controls, bool titled);
// A font from a presentation parameter "N.Face" (N points).
class QFont FontFromNameSize(const char *nameSize);

} // namespace pm
