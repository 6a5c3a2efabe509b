/*
 * Opens, reads and replaces the program's files with plain POSIX calls; flushes and renames go
 * through filechanges, so a test can fail or stop them. Reading opens without waiting on
 * non-regular entries, checks the type on the opened descriptor, then reads in 64 KiB pieces up to
 * a fixed limit. Replacing a file resolves a link to its target and writes a copy under a fresh
 * random name beside it. ReplaceFileByCopy then flushes the copy, renames it over the file and
 * flushes the folder, and a step that fails removes the copy. SplitLines cuts read text into lines
 * over any mix of CR and LF.
 */
#include "core/base/Files.h"

#include "core/base/FileBytes.h"
#include "core/base/FileChanges.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace kartotex {
namespace {

// A second, read-only descriptor is enough for fsync, which flushes the file itself whichever
// descriptor names it. False when the file cannot be opened or flushed.
bool SyncFile(const std::filesystem::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.valid() && filechanges::Sync(fd.get()) == 0;
}

// Closes the descriptor on a thread of its own, when one can start. Closing the last descriptor
// of a replaced file frees its blocks, which takes a file system that discards them on the disk
// a while (a tenth of a second for 200 MB); nothing waits for that.
void CloseInBackground(FileDescriptor file) {
    if (!file.valid()) {
        return;
    }
    try {
        // From here the lambda owns the descriptor; detaching lets this function return before the
        // close has ended.
        std::thread([closing = std::move(file)]() mutable { closing.Close(); }).detach();
    } catch (const std::system_error&) {
        // No thread: the descriptor closed here, with the function that was to close it.
    }
}

// Removes a copy that is not wanted, keeping the errno of the failure that made it unwanted.
void RemoveCopy(const std::string& copy) {
    const int error = errno;
    std::remove(copy.c_str());
    errno = error;
}

std::string RandomLetters(std::size_t count) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, seeded once from random_device mixed with the clock, so threads
    // share no generator state and need no lock.
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // sizeof counts the terminating zero, so the 62 letters sit at indices 0 to sizeof - 2 (61).
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters(count, ' ');
    for (char& letter : letters) {
        letter = kLetters[pick(random)];
    }
    return letters;
}

} // namespace

FileDescriptor OpenRegularFile(const std::filesystem::path& file) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    // errno is left as open or fstat set it, telling the caller why.
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return {};
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Once the file is known to be regular, O_NONBLOCK is cleared again so later reads are
    // ordinary blocking reads.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return {};
    }
    return fd;
}

FileDescriptor OpenRegularFileAt(int folder, const char* name) {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW looks at a link itself, so a link is refused here even when it points at
    // a regular file.
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    // O_NOFOLLOW and the second look at the opened file guard against the name being swapped
    // for a link or a pipe after the first look.
    FileDescriptor fd = OpenEntryAt(folder, name);
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return fd;
}

FileDescriptor OpenEntryAt(int folder, const char* name) {
    return FileDescriptor(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

FileContent ReadWholeFile(const std::filesystem::path& file) {
    // Only ENOENT counts as missing; every other errno, EFBIG included, counts as unreadable.
    const auto failure = [](int error) {
        return FileContent{error == ENOENT ? FileContent::State::Missing
                                           : FileContent::State::Unreadable,
                           {},
                           error};
    };
    const FileDescriptor fd = OpenRegularFile(file);
    if (!fd.valid()) {
        return failure(errno);
    }
    std::uint64_t size = 0;
    if (!RegularFileSize(fd, size)) {
        return failure(errno);
    }
    if (size > kLargestFileReadWhole) {
        return failure(EFBIG);
    }
    FileContent content;
    content.bytes.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        // Reads to end of file rather than stopping at the size told, because the file can change
        // meanwhile; EINTR just retries.
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        if (count == 0) {
            return content;
        }
        // Catches a file that grew past the limit after its size was read; a file of exactly 1 GiB
        // is still accepted.
        if (content.bytes.size() + static_cast<std::size_t>(count) > kLargestFileReadWhole) {
            return failure(EFBIG);
        }
        content.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::filesystem::path TemporaryCopyOf(const std::filesystem::path& file) {
    std::filesystem::path copy = file;
    // Only the last extension is swapped: list.txt becomes list.$$$, and a name without an
    // extension gains one.
    copy.replace_extension(".$$$");
    return copy;
}

std::string MakeUnderFreshName(std::string_view name,
                               const std::function<bool(const std::string& freshName)>& make) {
    // For "data/list.txt" the slash is at 4, so nameStart is 5 and the prefix is
    // "data/.list.txt."; a fresh name then adds six random letters to it.
    const std::size_t slash = name.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string prefix =
        std::string(name.substr(0, nameStart)) + "." + std::string(name.substr(nameStart)) + ".";
    // As many tries as mkstemp makes before it gives up (62 to the third).
    constexpr int kTries = 238328;
    // Only EEXIST goes on to another name; any other failure returns at once with the maker's
    // errno.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string fresh = prefix + RandomLetters(6);
        if (make(fresh)) {
            return fresh;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

FreshFile CreateFreshFileBeside(int folder, std::string_view name, mode_t mode) {
    FreshFile made;
    // made.fd keeps the last open's result, so on success it belongs to the returned name and
    // after failure it holds none. O_EXCL turns an existing name into EEXIST, and O_NOFOLLOW
    // refuses a link.
    made.name = MakeUnderFreshName(name, [&](const std::string& fresh) {
        made.fd = FileDescriptor(::openat(
            folder, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        return made.fd.valid();
    });
    return made;
}

std::filesystem::path ReplacementTarget(const std::filesystem::path& file) {
    std::error_code error;
    // If the check itself fails, is_symlink gives false and the path is used as it is.
    if (!std::filesystem::is_symlink(file, error)) {
        return file;
    }
    std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    // If resolving the link fails, the link's own path is used.
    return error ? file : target;
}

bool SyncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL means the file system cannot fsync a folder, which counts as flushed.
    return fd.valid() && (filechanges::Sync(fd.get()) == 0 || errno == EINVAL);
}

Replacement ReplaceFileByCopy(const std::filesystem::path& file, const std::filesystem::path& copy,
                              const std::function<void()>& renamed) {
    // Held open over the rename, so the rename does not wait for the old file's blocks to be
    // freed.
    FileDescriptor replaced = OpenRegularFile(file);
    // The copy reaches the disk before the rename, so the file's name never points at content a
    // crash could lose. On failure the held old file closes here, on the caller's thread.
    if (!SyncFile(copy) || filechanges::Rename(copy.c_str(), file.c_str()) != 0) {
        return Replacement::NotDone;
    }
    CloseInBackground(std::move(replaced));
    if (renamed) {
        renamed();
    }
    return SyncFolderOf(file) ? Replacement::Done : Replacement::NotConfirmed;
}

bool WriteFileSynced(const std::filesystem::path& file, std::string_view bytes) {
    // O_TRUNC rewrites in place, so unlike ReplaceFileContent a crash part way can leave a short
    // file.
    FileDescriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return out.valid() && WriteBytes(out.get(), bytes) && filechanges::Sync(out.get()) == 0 &&
           out.Close();
}

bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes) {
    return ReplaceFileWritten(file, [bytes](int fd) { return WriteBytes(fd, bytes); });
}

bool ReplaceFileWritten(const std::filesystem::path& file,
                        const std::function<bool(int fd)>& write) {
    const std::filesystem::path target = ReplacementTarget(file);
    // With AT_FDCWD, the target path is taken relative to the current folder.
    FreshFile copy = CreateFreshFileBeside(AT_FDCWD, target.string(), 0644);
    if (!copy.fd.valid()) {
        return false;
    }
    bool written = false;
    try {
        written = write(copy.fd.get());
    } catch (...) {
        // Out of memory while writing, say: the copy goes and the file stays as it was.
        RemoveCopy(copy.name);
        throw;
    }
    // Close is asked even when writing failed, since its failure can mean bytes that never reached
    // the file; either failure removes the copy.
    if (!copy.fd.Close() || !written) {
        RemoveCopy(copy.name);
        return false;
    }
    const Replacement replaced = ReplaceFileByCopy(target, copy.name);
    // After NotConfirmed the copy already bears the file's name, so nothing is removed, yet false
    // is returned because a power cut may still undo the rename.
    if (replaced == Replacement::NotDone) {
        RemoveCopy(copy.name);
    }
    return replaced == Replacement::Done;
}

bool EnsureFileExists(const std::filesystem::path& file) {
    std::error_code error;
    // An existing folder gives false; anything else that exists counts, regular or not. If the
    // existence check fails, creation is tried.
    if (std::filesystem::exists(file, error)) {
        return !std::filesystem::is_directory(file, error);
    }
    // Without O_EXCL, a file made meanwhile by someone else is opened rather than refused; the
    // descriptor closes at once.
    return FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)).valid();
}

std::vector<std::string_view> SplitLines(std::string_view text, bool* lastLineEnded) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    bool ended = true;
    // Empty text gives no lines and counts as ended.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            ended = false;
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // For "a\r\r\nb" the line ends at the first CR; the next byte is CR followed by LF, so
        // start skips both and "b" follows: two lines, not three. A lone CR skips nothing more.
        if (text[end] == '\r') {
            if (text.substr(start, 1) == "\n") {
                ++start;
            } else if (text.substr(start, 2) == "\r\n") {
                start += 2;
            }
        }
    }
    if (lastLineEnded != nullptr) {
        *lastLineEnded = ended;
    }
    return lines;
}

} // namespace kartotex
