#include "gui/shared/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace kartotex {
namespace {

// A window that can hold the keyboard: menus, drop-down lists, tool tips and the splash come and go
// without taking it from a window.
QWidget* KeyboardWindow(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
                   type == Qt::Desktop
               ? nullptr
               : widget;
}

} // namespace

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    // A window shown counts as active at once: the window system activates it later, maybe only
    // after a short progress window shown over it is gone again.
    if (event->type() == QEvent::WindowActivate ||
        (event->type() == QEvent::Show && !event->spontaneous())) {
        if (QWidget* window = KeyboardWindow(watched)) {
            Activated(window);
        }
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
        if (QWidget* window = KeyboardWindow(watched)) {
            Hidden(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusReturn::Activated(QWidget* window) {
    if (!window->isVisible()) {
        // The activation of a window shown and hidden again at once (a short progress window)
        // arrives after it went: the keyboard goes back at once.
        GiveBackKeyboard();
        return;
    }
    std::erase_if(activated_, [window](const QPointer<QWidget>& known) {
        return known.isNull() || known == window;
    });
    activated_.emplace_back(window);
}

void FocusReturn::Hidden(QWidget* window) {
    const bool hadKeyboard = !activated_.empty() && activated_.back() == window;
    std::erase_if(activated_, [window](const QPointer<QWidget>& known) {
        return known.isNull() || known == window;
    });
    if (hadKeyboard) {
        GiveBackKeyboard();
    }
}

void FocusReturn::GiveBackKeyboard() {
    const auto last =
        std::find_if(activated_.rbegin(), activated_.rend(), [](const QPointer<QWidget>& known) {
            return !known.isNull() && known->isVisible() && !known->isMinimized();
        });
    if (last != activated_.rend()) {
        (*last)->activateWindow();
        // The window system may hold it active already and then tell Qt nothing: without this
        // Qt would keep the keyboard with the hidden window and the shortcuts would go unheard.
        QApplication::setActiveWindow(*last);
    }
}

} // namespace kartotex
