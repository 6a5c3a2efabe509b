/*
 * Owns POSIX file descriptors and moves bytes through them: whole reads and writes that retry when
 * a signal interrupts them, and file copies made by the kernel in pieces of 8 MiB, each sent on to
 * the disk as it is copied, falling back to a buffer when the kernel cannot copy.
 * LetGoOfWrittenBytes lets a writer sync and drop from the page cache whole 2 MiB blocks it has
 * written, moving on through the file by its return value.
 */
#include "core/base/FileBytes.h"

#include "core/base/FileChanges.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kartotex {

FileDescriptor::~FileDescriptor() {
    Close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without the check, a self-move would close the descriptor and then keep -1.
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDescriptor::Close() {
    if (fd_ < 0) {
        return true;
    }
    const bool closed = ::close(fd_) == 0;
    // Reset even when close fails, so the descriptor is never closed a second time.
    fd_ = -1;
    return closed;
}

namespace {

// Reads until `count` bytes arrived; `readSome(out, count, done)` reads at most `count`.
template <typename ReadSome> bool ReadWhole(char* out, std::size_t count, ReadSome readSome) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = readSome(out + done, count - done, done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero, the end of the file before `count` bytes arrived, fails as an error does.
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

bool ReadBytes(int fd, char* out, std::size_t count) {
    return ReadWhole(out, count, [fd](char* to, std::size_t wanted, std::size_t) {
        return ::read(fd, to, wanted);
    });
}

bool ReadBytesAt(int fd, char* out, std::size_t count, std::uint64_t offset) {
    return ReadWhole(out, count, [fd, offset](char* to, std::size_t wanted, std::size_t done) {
        // The offset moves on by what arrived, since pread leaves the file position alone.
        return ::pread(fd, to, wanted, static_cast<off_t>(offset + done));
    });
}

bool WriteBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = filechanges::Write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes is failure too, rather than a loop that never ends.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {

// Whether sync_file_range refused the file itself (no regular file, a file system without it)
// rather than reporting a write of its bytes that failed.
bool HintNotTaken(int error) {
    return error == EINVAL || error == ESPIPE || error == ENOSYS;
}

bool CopyThroughBuffer(int sourceFd, int targetFd, std::uint64_t count) {
    // At most a mebibyte at a time; the descriptors' own positions advance with each read and
    // write.
    std::vector<char> buffer(std::min<std::uint64_t>(count, std::uint64_t{1} << 20));
    while (count > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size()));
        if (!ReadBytes(sourceFd, buffer.data(), piece) ||
            !WriteBytes(targetFd, std::string_view(buffer.data(), piece))) {
            return false;
        }
        count -= piece;
    }
    return true;
}

} // namespace

bool KernelCopyUnsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == EBADF;
}

void StartWriteBack(int fd, std::uint64_t offset, std::uint64_t count) {
    (void)::sync_file_range(fd, static_cast<off64_t>(offset), static_cast<off64_t>(count),
                            SYNC_FILE_RANGE_WRITE);
}

std::optional<std::uint64_t> LetGoOfWrittenBytes(int fd, std::uint64_t from, std::uint64_t end) {
    constexpr std::uint64_t kLargestPage = std::uint64_t{2} << 20;
    // From 3 MiB to 9 MiB: first is 4 MiB and last 8 MiB; the 4 MiB between are synced and
    // dropped, and 8 MiB is returned for the next call.
    const std::uint64_t first = (from + kLargestPage - 1) / kLargestPage * kLargestPage;
    const std::uint64_t last = end / kLargestPage * kLargestPage;
    if (last <= first) {
        // No whole block yet: nothing is done, and `from` stays the start of the next call.
        return from;
    }
    const auto offset = static_cast<off_t>(first);
    const auto count = static_cast<off_t>(last - first);
    // Fails only when the sync reports a write that failed; when the file refuses the hint, its
    // bytes are still let go of.
    if (filechanges::SyncRange(fd, offset, count) != 0 && !HintNotTaken(errno)) {
        return std::nullopt;
    }
    (void)::posix_fadvise(fd, offset, count, POSIX_FADV_DONTNEED);
    return last;
}

bool CopyBytesWithWriteBack(int sourceFd, int targetFd, std::uint64_t count) {
    // Calls of a few megabytes, each sent on to the disk before the next.
    constexpr std::uint64_t kLargestCall = std::uint64_t{8} << 20;
    while (count > 0) {
        const ssize_t copied = filechanges::CopyRange(
            sourceFd, targetFd, static_cast<std::size_t>(std::min(count, kLargestCall)));
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        // The rest of the bytes, after those the kernel already copied, go through the buffer.
        if (copied < 0 && KernelCopyUnsupported(errno)) {
            return CopyThroughBuffer(sourceFd, targetFd, count);
        }
        if (copied <= 0) {
            return false;
        }
        count -= static_cast<std::uint64_t>(copied);
        // The target's position is taken as the end of what was just copied, so write-back starts
        // on exactly those bytes.
        const off_t end = ::lseek(targetFd, 0, SEEK_CUR);
        if (end >= copied) {
            StartWriteBack(targetFd, static_cast<std::uint64_t>(end - copied),
                           static_cast<std::uint64_t>(copied));
        }
    }
    return true;
}

bool RegularFileSize(const FileDescriptor& file, std::uint64_t& size) {
    struct stat status {};
    // `size` is left as it was on every failure.
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

} // namespace kartotex
