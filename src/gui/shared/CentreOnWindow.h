#pragma once
// Places a window that opens beside the main window: centred on the main window and wholly on
// the main window's screen.

class QWidget;

namespace kartotex {

// A window larger than the screen's free area is made smaller to fit it; a main window near an
// edge of the screen moves the window inward rather than past the edge.
void CentreOnWindow(QWidget& window, const QWidget& mainWindow);

// Shows a window of its own centred on the window it was opened from (its parent, if any), in
// front, with the keyboard.
void ShowCentredOnParent(QWidget& window);

} // namespace kartotex
