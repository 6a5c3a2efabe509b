/*
 * Sizes a window to fit the main window's screen and centres it on the main window, clamped inside
 * that screen's free area.
 */
#include "gui/shared/CentreOnWindow.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kartotex {

void CentreOnWindow(QWidget& window, const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // A window not shown yet has no frame; the window system will give it one like the main
    // window's.
    const bool framed = window.frameGeometry() != window.geometry();
    const QSize frame = framed ? window.frameGeometry().size() - window.size()
                               : mainWindow.frameGeometry().size() - mainWindow.size();
    // Shrinks the window so that it fits the free area together with its frame.
    window.resize(window.size().boundedTo(available.size() - frame));

    QRect placed(QPoint(), window.size() + frame);
    placed.moveCenter(mainWindow.frameGeometry().center());
    const auto within = [](int at, int length, int first, int room) {
        // Example: at 1800, length 400, first 0, room 1920 gives min(1800, 1520) = 1520, so the
        // window ends at the screen's right edge.
        return std::max(first, std::min(at, first + room - length));
    };
    window.move(within(placed.x(), placed.width(), available.x(), available.width()),
                within(placed.y(), placed.height(), available.y(), available.height()));
}

void ShowCentredOnParent(QWidget& window) {
    if (const QWidget* parent = window.parentWidget()) {
        CentreOnWindow(window, *parent);
    }
    // Shown even without a parent, where it then stays wherever it was placed.
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace kartotex
