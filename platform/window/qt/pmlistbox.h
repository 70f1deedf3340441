// Inside the window layer: the list box control (pmlistbox.cpp).
#pragma once

#include <QRect>

#include <string>

#include "platform/window/pm.h"
#include "platform/window/pmres.h"

class QWidget;

namespace pm
{

// Makes the list box control `item` of a dialog whose widget is
// `dialogWidget`, at `geometry`.
HWND CreateListBox(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, const QRect &geometry);
// Item `index` of a list box, whatever the list's length (the messages
// carry 16-bit indexes); false when there is no such item.
bool ListItemText(HWND list, std::size_t index, std::string &text);

} // namespace pm
