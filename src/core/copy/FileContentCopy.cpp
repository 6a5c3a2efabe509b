#include "core/copy/FileContentCopy.h"

#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

// Pieces small enough for a cancel to be felt at once, large enough to cost nothing.
constexpr std::size_t kPiece = std::size_t{16} << 20;
constexpr std::size_t kBuffer = std::size_t{1} << 20;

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
        if (!WriteBytes(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            error = errno;
            return ContentCopy::Failed;
        }
    }
}

} // namespace

ContentCopy CopyWholeFileCancelable(int from, int to, const std::atomic_bool& cancel, int& error) {
    bool anyCopied = false;
    while (true) {
        if (cancel.load(std::memory_order_relaxed)) {
            return ContentCopy::Cancelled;
        }
        const ssize_t copied = filechanges::CopyRange(from, to, kPiece);
        if (copied > 0) {
            anyCopied = true;
            continue;
        }
        if (copied == 0) {
            if (anyCopied) {
                return ContentCopy::Done;
            }
            // Nothing at all: an empty file, or a special file system that reports no bytes for
            // a file that has some. A read tells.
            return CopyThroughBuffer(from, to, cancel, error);
        }
        if (errno == EINTR) {
            continue;
        }
        if (!anyCopied && KernelCopyUnsupported(errno)) {
            return CopyThroughBuffer(from, to, cancel, error);
        }
        error = errno;
        return ContentCopy::Failed;
    }
}

} // namespace kartotex
