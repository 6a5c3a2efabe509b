#include "core/content/ContentFingerprint.h"

#include "core/base/FileBytes.h"
#include "core/base/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
// The library's own XXH3 is built for the oldest x86-64 processors; its dispatcher, which these
// names then call, picks AVX2 or AVX-512 where the processor has them, and hashes twice as fast.
#include <xxh_x86dispatch.h>
#endif

namespace kartotex {
namespace {

// Large enough that a read costs little beside the hashing, small enough to stay in the
// processor's second-level cache between the copy from the kernel and the hash (a piece of
// 1 MiB did not, and its hashing took nearly twice as long).
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

struct FileFacts {
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

std::optional<FileFacts> FactsOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    return FileFacts{static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec};
}

// The facts as the path names them now: a file replaced by a new one while read has new facts
// there even when the open one has not.
std::optional<FileFacts> FactsAt(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileFacts{static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec};
}

FileFingerprint Failed(FileReadState state, int error) {
    FileFingerprint result;
    result.state = state;
    result.error = error;
    return result;
}

struct HashState {
    HashState() : state(XXH3_createState()) {}
    ~HashState() { XXH3_freeState(state); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
    XXH3_state_t* state;
};

} // namespace

std::string FingerprintHex(const ContentFingerprint& fingerprint) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        hex[static_cast<std::size_t>(15 - i)] = kDigits[(fingerprint.high >> (4 * i)) & 0xf];
        hex[static_cast<std::size_t>(31 - i)] = kDigits[(fingerprint.low >> (4 * i)) & 0xf];
    }
    return hex;
}

FileFingerprint ContentReader::Fingerprint(const std::string& path, const std::atomic_bool* cancel,
                                           const std::function<void(std::uint64_t)>& onBytes) {
    const FileDescriptor fd = OpenRegularFile(path);
    if (!fd.valid()) {
        const int error = errno;
        if (error == EINVAL) {
            return Failed(FileReadState::NotRegular, error);
        }
        return Failed(error == ENOENT || error == ENOTDIR ? FileReadState::Missing
                                                          : FileReadState::Unreadable,
                      error);
    }
    const std::optional<FileFacts> before = FactsOf(fd.get());
    if (!before) {
        return Failed(FileReadState::Unreadable, errno);
    }
    (void)::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    if (buffer_.size() < kPieceBytes) {
        buffer_.resize(kPieceBytes);
    }
    HashState hash;
    if (hash.state == nullptr || XXH3_128bits_reset(hash.state) != XXH_OK) {
        return Failed(FileReadState::Unreadable, ENOMEM);
    }
    std::uint64_t total = 0;
    for (;;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return Failed(FileReadState::Cancelled, 0);
        }
        const ssize_t count = ::read(fd.get(), buffer_.data(), buffer_.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(FileReadState::Unreadable, errno);
        }
        if (count == 0) {
            break;
        }
        const auto length = static_cast<std::size_t>(count);
        (void)XXH3_128bits_update(hash.state, buffer_.data(), length);
        total += length;
        if (onBytes) {
            onBytes(length);
        }
    }
    const std::optional<FileFacts> after = FactsOf(fd.get());
    const std::optional<FileFacts> named = FactsAt(path);
    if (!after || !named || *after != *before || *named != *before || total != before->size) {
        return Failed(FileReadState::ChangedWhileRead, 0);
    }
    const XXH128_hash_t digest = XXH3_128bits_digest(hash.state);
    FileFingerprint result;
    result.fingerprint = {digest.high64, digest.low64};
    result.size = total;
    return result;
}

} // namespace kartotex
