#pragma once
// Crashes and failures on demand for the tests of the writers: the N-th call that changes a
// file ends the process there (as a kill would) or fails, and a body can run in a child
// process, so that a test sees what a crash at each step leaves behind.

#include "core/base/FileChanges.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kartotex::test {

class FileChangeFaults final {
  public:
    enum class Fault { Die, Fail };

    // The status a child ends with when it died at the armed call.
    static constexpr int kDiedAtCall = 77;

    // From now on the `n`-th call (counting from 1) dies or fails; the others go through.
    static void Arm(std::size_t n, Fault fault) {
        seen_ = 0;
        armedAt_ = n;
        fault_ = fault;
        filechanges::SetInterceptor(&Intercept);
    }

    static void Disarm() { filechanges::SetInterceptor(nullptr); }

    // Whether the armed call was reached since Arm.
    static bool Reached() { return seen_ >= armedAt_; }

  private:
    static bool Intercept(filechanges::Call) {
        if (++seen_ != armedAt_) {
            return true;
        }
        if (fault_ == Fault::Die) {
            ::_exit(kDiedAtCall);
        }
        return false;
    }

    // The companion's pending rows are written on a thread of their own while the catalogue's
    // copies are: its calls are counted with the others.
    static inline std::atomic<std::size_t> seen_ = 0;
    static inline std::size_t armedAt_ = 0;
    static inline Fault fault_ = Fault::Die;
};

// Runs `body` in a child process and returns the status it exited with, or -1 when it ended
// otherwise (a signal). The child never returns into the test.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace kartotex::test
