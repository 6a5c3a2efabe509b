/*
 * Fingerprints a record's block in the data file by its length, its item count and an FNV-1a hash
 * of at most its first and last 4096 bytes.
 */
#include "core/companion/BlockFingerprint.h"

#include "core/base/FileBytes.h"

#include <algorithm>
#include <array>

namespace kartotex {
namespace {

constexpr std::uint64_t kEndBytes = 4096;

// FNV-1a: stable across builds and machines, as a stored fingerprint must be.
void Mix(std::uint64_t& hash, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ULL;
    }
}

} // namespace

std::optional<BlockFingerprint> FingerprintOf(int dataFd, std::uint64_t dataSize,
                                              const CdEntry& entry) {
    // position counts from 1, so position 1 is offset 0.
    if (entry.position < 1 || entry.length < 0) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint64_t>(entry.position - 1);
    const auto length = static_cast<std::uint64_t>(entry.length);
    // The check is written as a subtraction so that offset plus length cannot overflow.
    if (offset > dataSize || length > dataSize - offset) {
        return std::nullopt;
    }
    const std::uint64_t head = std::min(length, kEndBytes);
    // A 6000-byte block reads 4096 bytes from its start and the 1904 after them, which is the
    // whole block. A 10000-byte block skips the 1808 bytes in its middle.
    const std::uint64_t tail = std::min(length - head, kEndBytes);
    std::array<char, 2 * kEndBytes> bytes{};
    if (!ReadBytesAt(dataFd, bytes.data(), head, offset) ||
        !ReadBytesAt(dataFd, bytes.data() + head, tail, offset + length - tail)) {
        return std::nullopt;
    }
    // The hash starts at the 64-bit FNV offset basis.
    BlockFingerprint fingerprint{entry.length, entry.itemCount, 0xcbf29ce484222325ULL};
    Mix(fingerprint.hash, bytes.data(), head + tail);
    return fingerprint;
}

} // namespace kartotex
