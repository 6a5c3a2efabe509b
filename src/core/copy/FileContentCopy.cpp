#include "core/copy/FileContentCopy.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

// Pieces small enough for a cancel to be felt at once, large enough to cost nothing.
constexpr std::size_t kPiece = std::size_t{16} << 20;
constexpr std::size_t kBuffer = std::size_t{1} << 20;

// copy_file_range refuses pairs of file systems it cannot serve, and some special file systems
// report no bytes for files that have some: both are copied through a buffer.
bool KernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS ||
           error == EBADF;
}

ContentCopy CopyThroughBuffer(int from, int to, const std::atomic_bool& cancel, int& error) {
    // One buffer a thread: empty files come here too, and a folder may hold thousands.
    thread_local std::vector<char> buffer(kBuffer);
    while (true) {
        if (cancel.load(std::memory_order_relaxed)) {
            return ContentCopy::Cancelled;
        }
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return ContentCopy::Done;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return ContentCopy::Failed;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error = errno;
                return ContentCopy::Failed;
            }
            written += put;
        }
    }
}

} // namespace

ContentCopy CopyFileContent(int from, int to, const std::atomic_bool& cancel, int& error) {
    bool anyCopied = false;
    while (true) {
        if (cancel.load(std::memory_order_relaxed)) {
            return ContentCopy::Cancelled;
        }
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, kPiece, 0);
        if (copied > 0) {
            anyCopied = true;
            continue;
        }
        if (copied == 0) {
            if (anyCopied) {
                return ContentCopy::Done;
            }
            // Nothing at all: an empty file, or a file system that reports none. A read tells.
            return CopyThroughBuffer(from, to, cancel, error);
        }
        if (errno == EINTR) {
            continue;
        }
        if (!anyCopied && KernelCannotCopy(errno)) {
            return CopyThroughBuffer(from, to, cancel, error);
        }
        error = errno;
        return ContentCopy::Failed;
    }
}

} // namespace kartotex
