#pragma once
// The progress window shared by long operations: a text and a bar from 0 to 100.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace kartotex {

class Form8 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form8)

  public:
    explicit Form8(QWidget* parent = nullptr);

    // Shows the window without blocking, above every window of the program, with the text and
    // the bar at 0, and paints it.
    void Begin(const QString& text, bool showBar = true);
    // Runs `ask`, a question to the user, with the window out of its way, then shows it again.
    void SetAside(const std::function<void()>& ask);
    void SetProgress(int percent);
    void End();

  private:
    void StandAboveTopWindow();

    QLabel* lblText_;
    QProgressBar* pb_;
};

} // namespace kartotex
