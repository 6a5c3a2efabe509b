/*
 * Serves byte ranges of a file from one fixed buffer. Bytes returns a view into the held window
 * when the range lies inside it, and otherwise refills the window with a pread loop. Each refill
 * overwrites the buffer, so views returned before it no longer show their bytes.
 */
#include "core/filedetails/FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kartotex {

std::string_view FileWindow::Bytes(std::uint64_t offset, std::size_t count) {
    // Compares count with length_ - offset rather than adding offset + count, so the sum cannot
    // overflow.
    if (count > kCapacity || offset > length_ || count > length_ - offset) {
        return {};
    }
    if (offset < start_ || offset - start_ + count > held_) {
        // A file that fits the window is read whole at once, so that no later request reads again.
        const std::uint64_t from = length_ <= kCapacity ? 0 : offset;
        const std::size_t wanted = static_cast<std::size_t>(
            length_ <= kCapacity
                ? length_
                : std::min<std::uint64_t>(std::max(count, kSmallestRead), length_ - offset));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got =
                ::pread(fd_, bytes_.data() + done, wanted - done, static_cast<off_t>(from + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        start_ = from;
        held_ = done;
        // A short read keeps whatever came in the window but answers empty.
        if (offset - from + count > done) {
            return {};
        }
    }
    return {bytes_.data() + (offset - start_), count};
}

} // namespace kartotex
