#include "gui/app/Application.h"

#include "core/app/WorkFailure.h"
#include "gui/shared/OutcomeMessage.h"

#include <QThread>

#include <exception>
#include <new>

namespace kartotex {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::TellFailuresThrough(Prompt* prompt) {
    prompt_ = prompt;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The exception is left before the message is shown, so the question's own event loop does
    // not run inside the handler of a failure.
    std::exception_ptr outOfMemory;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Only the interface thread may show a window.
        if (prompt_ == nullptr || QThread::currentThread() != thread()) {
            throw;
        }
        outOfMemory = std::current_exception();
    }
    ShowOutcome(*prompt_, activeWindow(), FailureOf(outOfMemory));
    return false;
}

} // namespace kartotex
