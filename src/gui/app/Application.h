#pragma once
// The program's QApplication. Out of memory in an event handler of the interface thread (a list
// filled or a record read there) ends that one event instead of the program: the user is told in
// Czech, as a worker's out of memory is told, and the window goes on. Any other exception leaves
// the event loop as before.

#include <QApplication>

namespace kartotex {

class Prompt;

class Application final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

  public:
    Application(int& argc, char** argv);

    // The prompt that tells out of memory; with none, out of memory ends the program.
    void TellFailuresThrough(Prompt* prompt);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    Prompt* prompt_ = nullptr;
};

} // namespace kartotex
