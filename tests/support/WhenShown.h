#pragma once
// Acting on a modal window of the program from a test: the window is found once it is shown and
// its own event loop runs, as a user would meet it.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace kartotex {

// Runs `act` on the window named `name` once it is shown and its own event loop runs.
class WhenShown final : public QObject {
  public:
    WhenShown(const char* name, std::function<void(QWidget*)> act)
        : name_(QString::fromLatin1(name)), act_(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    int shown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == name_) {
            ++shown;
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [this, window] { act_(window); });
        }
        return false;
    }

  private:
    QString name_;
    std::function<void(QWidget*)> act_;
};

} // namespace kartotex
