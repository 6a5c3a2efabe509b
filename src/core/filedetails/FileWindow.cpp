#include "core/filedetails/FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kartotex {

std::string_view FileWindow::Bytes(std::uint64_t offset, std::size_t count) {
    if (count > kCapacity || offset > length_ || count > length_ - offset) {
        return {};
    }
    if (offset < start_ || offset - start_ + count > held_) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max(count, kSmallestRead), length_ - offset));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::pread(fd_, bytes_.data() + done, wanted - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        start_ = offset;
        held_ = done;
        if (done < count) {
            return {};
        }
    }
    return {bytes_.data() + (offset - start_), count};
}

} // namespace kartotex
