// Work on a worker thread: what it hands the interface thread, and an exception that ends it,
// which comes back as a failure to tell. Under ThreadSanitizer these also check that a hand-over
// is ordered as Qt's queue orders it.
#include "gui/shared/BackgroundWork.h"
#include "core/app/Messages.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace kartotex {
namespace {

TEST(BackgroundWorkTest, AnExceptionOnTheWorkerBecomesAFailureToTell) {
    const struct {
        const char* what;
        std::function<void()> work;
        bool ok;
        std::string message;
    } cases[] = {
        {"done", [] {}, true, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, false, messages::kOutOfMemory},
        {"another failure", [] { throw std::runtime_error("x"); }, false, messages::kWorkFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome ran = RunInBackground(c.work);
        EXPECT_EQ(ran.ok, c.ok);
        EXPECT_EQ(ran.message, c.message);
        if (!c.ok) {
            EXPECT_EQ(ran.severity, Severity::Error);
        }
    }
}

TEST(BackgroundWorkTest, CallsFromTheWorkerRunOnTheInterfaceThreadInTheirOrder) {
    QObject receiver;
    // Texts long enough to live on the heap, made on one thread and read on the other.
    std::vector<std::string> seen;
    std::string answer;
    std::string readOnTheWorker;
    const auto onInterfaceThread = [] {
        return QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    const Outcome ran = RunInBackground([&] {
        std::string report = "a report made on the worker thread";
        PostTo(&receiver, [&seen, report, onInterfaceThread] {
            EXPECT_TRUE(onInterfaceThread());
            seen.push_back(report);
        });
        RunAndWaitOn(&receiver, [&] {
            EXPECT_TRUE(onInterfaceThread());
            seen.emplace_back("a question asked on the interface thread");
            answer = "an answer given on the interface thread";
        });
        readOnTheWorker = answer;
    });
    EXPECT_TRUE(ran.ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"a report made on the worker thread",
                                              "a question asked on the interface thread"}));
    EXPECT_EQ(readOnTheWorker, "an answer given on the interface thread");
}

} // namespace
} // namespace kartotex
