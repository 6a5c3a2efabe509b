#pragma once
// The fingerprint of a file's content (XXH3, 128 bits) and its reading: a regular file only,
// never a device, a FIFO or a socket, streamed in large pieces with sequential read-ahead, its
// size and modification time compared before and after so that a file changed meanwhile is told.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

struct ContentFingerprint {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const ContentFingerprint&, const ContentFingerprint&) = default;
    friend auto operator<=>(const ContentFingerprint&, const ContentFingerprint&) = default;
};

// The 32 hexadecimal digits xxhsum -H128 prints for the same content.
std::string FingerprintHex(const ContentFingerprint& fingerprint);

enum class FileReadState {
    Read,
    Missing,            // not there
    NotRegular,         // a folder, a device, a FIFO or a socket: never read
    Unreadable,         // permissions, an I/O error
    ChangedWhileRead,   // its size or modification time differ after the read
    ChangedSinceListed, // its size is no longer the one its record lists: not read
    Cancelled,
};

struct FileFingerprint {
    FileReadState state = FileReadState::Read;
    ContentFingerprint fingerprint; // when read
    std::uint64_t size = 0;         // as the read found it
    int error = 0;                  // errno when not read
};

// Reads one file through, in pieces of the buffer's size (it is grown to 1 MiB when smaller), and
// tells each piece's length to `onBytes`. `cancel` is read between pieces.
class ContentReader final {
  public:
    FileFingerprint Fingerprint(const std::string& path, const std::atomic_bool* cancel = nullptr,
                                const std::function<void(std::uint64_t)>& onBytes = {});

  private:
    std::vector<char> buffer_;
};

} // namespace kartotex
