/*
 * Takes the catalogue's flock by trying a non-blocking exclusive lock every 20 ms until it
 * succeeds or lockWait passes. The state stays Unavailable when the file cannot be opened or when
 * flock fails for any other reason.
 */
#include "core/store/CatalogueLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace kartotex {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{20};

} // namespace

CatalogueLock::CatalogueLock(const CataloguePaths& paths)
    : file_(::open(paths.lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
    if (!file_.valid()) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + paths.lockWait;
    for (;;) {
        if (::flock(file_.get(), LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

} // namespace kartotex
