// Work on a worker thread that ends on an exception comes back as a failure to tell.
#include "gui/shared/BackgroundWork.h"
#include "core/app/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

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

} // namespace
} // namespace kartotex
