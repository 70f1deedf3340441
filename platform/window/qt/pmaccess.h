// Inside the window layer: what a screen reader is told beyond what Qt's
// widgets tell it by themselves (pmaccess.cpp).
#pragma once

class QAbstractItemView;
class QString;
class QWidget;

namespace pm
{

// Installs, once, the accessible roles of the layer's own windows and the
// repeat of the focus when a screen reader connects after the windows came.
void InstallAccessibility();
// The status line painted in a frame's client: a status bar object whose
// name and value are `text`; a change is announced.
void SetStatusLine(QWidget *client, const QString &text);
// Tells a screen reader that the keyboard is on the list's current row,
// where Qt tells it only when the current row changes.
void AnnounceCurrentRow(QAbstractItemView *view);

} // namespace pm
