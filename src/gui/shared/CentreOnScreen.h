#pragma once
// Places a window, its frame included, in the middle of a screen's free area.

class QScreen;
class QWidget;

namespace kartotex {

// Does nothing without a screen.
void CentreOnScreen(QWidget& window, const QScreen* screen);

} // namespace kartotex
