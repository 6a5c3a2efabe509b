#pragma once
// Gives the keyboard back to the window that had it when a window that took it goes: a question,
// a chooser, a progress or busy window, any modal window. Left alone, Qt and the window manager
// hand it to the parent window (the main window, whichever window asked) or to no window at all,
// so what the user types next lands in another window or nowhere. The window that gets it back
// gives it to the control that had it there.

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace kartotex {

class FocusReturn final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusReturn)

  public:
    // Watches every window of the application while it lives.
    explicit FocusReturn(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Activated(QWidget* window);
    void Hidden(QWidget* window);
    // Activates the window that was active last and is still shown.
    void GiveBackKeyboard();

    // Windows in the order they last became active, the active one last.
    std::vector<QPointer<QWidget>> activated_;
};

} // namespace kartotex
