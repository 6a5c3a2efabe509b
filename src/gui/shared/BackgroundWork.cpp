#include "gui/shared/BackgroundWork.h"

#include "core/app/WorkFailure.h"
#include "gui/shared/Form8.h"

#include <QEventLoop>

#include <exception>
#include <memory>
#include <thread>

namespace kartotex {
namespace {

constexpr auto kReportInterval = std::chrono::milliseconds(100);

} // namespace

bool ReportPacer::Due(bool forced) {
    const Clock::time_point now = Clock::now();
    if (!forced && started_ && now - last_ < kReportInterval) {
        return false;
    }
    started_ = true;
    last_ = now;
    return true;
}

Outcome RunInBackground(const std::function<void()>& work) {
    std::exception_ptr failure;
    QEventLoop waiting;
    // A std::thread, so that its join orders what the work wrote before what the caller reads in
    // a way ThreadSanitizer sees (QThread::wait waits on a lock inside Qt).
    std::thread worker([&work, &failure, &waiting] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        PostTo(&waiting, [&waiting] { waiting.quit(); });
    });
    waiting.exec();
    worker.join();
    return failure ? FailureOf(failure) : Outcome::Success();
}

std::function<void(int percent)> PacedProgress(Form8& progress) {
    auto pacer = std::make_shared<ReportPacer>();
    return [pacer, form = &progress](int percent) {
        if (pacer->Due(percent >= 100)) {
            PostTo(form, [form, percent] { form->SetProgress(percent); });
        }
    };
}

} // namespace kartotex
