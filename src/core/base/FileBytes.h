#pragma once
// Whole-count reads and writes on open files, for the readers and writers of the catalogue,
// which work on file descriptors to go through large files in pieces.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kartotex {

// Owns an open file descriptor and closes it. Every descriptor the program opens is held by
// one, from the call that opens it; a negative number holds none.
class FileDescriptor final {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when closing reports a failure (a write that did not reach the file).
    bool Close();
    // Gives the descriptor up to a new owner, which closes it.
    int Release();

  private:
    int fd_ = -1;
};

// Reads exactly `count` bytes at the current position. False when the file ends first or fails.
bool ReadBytes(int fd, char* out, std::size_t count);

// Reads exactly `count` bytes at `offset`. False when the file ends first or fails.
bool ReadBytesAt(int fd, char* out, std::size_t count, std::uint64_t offset);

// Writes all bytes at the current position. False on failure.
bool WriteBytes(int fd, std::string_view bytes);

// Asks the kernel to start writing the bytes written so far between `offset` and `offset` +
// `count` to the disk now, without waiting, so that a later fsync waits for less. Only a hint:
// nothing fails if it is not taken.
void StartWriteBack(int fd, std::uint64_t offset, std::uint64_t count);

// Waits until the bytes written from `from` up to about `end` are on the disk and lets the kernel
// drop them from its cache; returns where the bytes still cached begin, the `from` of the next
// call. A large write that lets go of what it wrote a little earlier reuses the cache's memory
// as it goes instead of filling the cache, and leaves little for its fsync. The cache drops
// whole pages only, which can be 2 MiB large, so the range taken runs between such boundaries.
// None when the bytes could not be written: the caller's fsync would no longer hear of it.
std::optional<std::uint64_t> LetGoOfWrittenBytes(int fd, std::uint64_t from, std::uint64_t end);

// Whether copy_file_range refused to copy between these two files at all (other file systems, an
// old kernel, a target open for appending), so that plain reads and writes must do it. A
// descriptor that is no good at all fails those reads and writes in turn.
bool KernelCopyUnsupported(int error);

// Copies `count` bytes from the source's current position to the target's, both advancing, in
// the kernel where it can (copy_file_range), else through a large buffer; the copied bytes are
// sent on to the disk as they come (StartWriteBack), as every caller flushes the copy. False
// when the source ends first or a read or write fails.
bool CopyBytesWithWriteBack(int sourceFd, int targetFd, std::uint64_t count);

// The size of an open regular file; false when it cannot be told or the file is no regular file.
// (A plain out value rather than an optional: GCC 12 warns wrongly about optionals in optimised
// builds.)
bool RegularFileSize(const FileDescriptor& file, std::uint64_t& size);

} // namespace kartotex
