#pragma once
// The bytes of an open file that a tag reader looks at, read a window at a time into a buffer of
// its own: a reader asks for a few bytes here and there (a header, a frame, the tail) and most
// answers come from the window already read, with no allocation and one pread per refill.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kartotex {

class FileWindow final {
  public:
    // The most bytes one request may ask for.
    static constexpr std::size_t kCapacity = 64 * 1024;

    // Reads `fd`, which stays the caller's, as a file of `length` bytes.
    FileWindow(int fd, std::uint64_t length) : fd_(fd), length_(length) {}

    int fd() const { return fd_; }
    std::uint64_t length() const { return length_; }

    // Exactly the `count` bytes at `offset` (at most kCapacity), valid until the next request;
    // empty when the file holds fewer there or cannot be read.
    std::string_view Bytes(std::uint64_t offset, std::size_t count);

  private:
    // Reads are at least this long, so that the next few small requests fall inside the window.
    static constexpr std::size_t kSmallestRead = 16 * 1024;

    int fd_;
    std::uint64_t length_;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
    std::array<char, kCapacity> bytes_;
};

} // namespace kartotex
