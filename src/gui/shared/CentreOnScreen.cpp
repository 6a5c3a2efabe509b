/*
 * Moves the window so its frame's centre meets the centre of the screen's free area, its size
 * kept.
 */
#include "gui/shared/CentreOnScreen.h"

#include <QScreen>
#include <QWidget>

namespace kartotex {

void CentreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    QRect placed = window.frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

} // namespace kartotex
