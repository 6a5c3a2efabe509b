#include "core/base/Files.h"

#include "core/base/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace kartotex {
namespace {

bool SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void SyncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

std::filesystem::path TemporaryCopyOf(const std::filesystem::path& file) {
    std::filesystem::path copy = file;
    copy.replace_extension(".$$$");
    return copy;
}

bool ReplaceFileByCopy(const std::filesystem::path& file, const std::filesystem::path& copy) {
    if (!SyncFile(copy)) {
        return false;
    }
    if (std::rename(copy.c_str(), file.c_str()) != 0) {
        return false;
    }
    SyncFolderOf(file);
    return true;
}

bool ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path copy = TemporaryCopyOf(file);
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteBytes(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::remove(copy.c_str());
        return false;
    }
    return ReplaceFileByCopy(file, copy);
}

bool AppendToFile(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteBytes(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool EnsureFileExists(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return true;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text, bool* lastLineEnded) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    bool ended = true;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            ended = false;
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    if (lastLineEnded != nullptr) {
        *lastLineEnded = ended;
    }
    return lines;
}

} // namespace kartotex
