/*
 * Binds the line edits of Schemes.cpp to the schemes file itself and turns file failures into the
 * filter window's error numbers. Each changing call goes through ReadSchemes, then computes the
 * new lines and writes them with WriteSchemes. Read and write failures both pass their errno
 * through SchemeErrorNumber, and 0 means success.
 */
#include "core/scan/Schemes.h"

#include "core/base/Files.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

// Reading and rewriting schemes.idx. Every changing operation reads the file, computes the new
// lines and replaces the file through its "$$$" copy; the built-in filters are written only when
// the file is missing at the start of a read.

namespace kartotex {
namespace {

// Error numbers of the filter window's message.
constexpr int kBadFileName = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;

std::optional<std::string> ReadFile(const std::filesystem::path& file, int& error) {
    FileContent content = ReadWholeFile(file);
    error = content.error;
    return content.read() ? std::optional<std::string>(std::move(content.bytes)) : std::nullopt;
}

int WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // errno is cleared so that a failure which sets no errno maps to the default number, not to a
    // code left over from an earlier call.
    errno = 0;
    if (ReplaceFileContent(file, bytes)) {
        return 0;
    }
    return SchemeErrorNumber(errno, file);
}

// The lines stay the stored bytes; decoding from Windows-1250 happens only where names or entries
// are shown or compared.
SchemeLines LinesOf(std::string_view content) {
    SchemeLines lines;
    for (const std::string_view line : SplitLines(content)) {
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace

int SchemeErrorNumber(int error, const std::filesystem::path& file) {
    switch (error) {
    case ENOENT: {
        std::error_code ignored;
        // A missing file and a missing folder both report ENOENT, and whether the folder exists
        // tells them apart: "cfg/schemes.idx" with no cfg folder gives kPathNotFound, and a bare
        // file name is checked against ".".
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        return std::filesystem::is_directory(folder, ignored) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
        return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    case EIO:
        return kDeviceIoError;
    case EMFILE:
    case ENFILE:
        return kTooManyFiles;
    case ENXIO:
    case ENODEV:
        return kDeviceUnavailable;
    case ENAMETOOLONG:
        return kBadFileName;
    default:
        // Any errno not listed here, 0 included, maps to kPathFileAccessError.
        return kPathFileAccessError;
    }
}

SchemesRead ReadSchemes(const std::filesystem::path& file) {
    int error = 0;
    std::optional<std::string> content = ReadFile(file, error);
    // Only a missing file brings in the built-in filters; any other read failure returns its
    // number without writing anything.
    if (!content && error == ENOENT) {
        // When writing the built-in filters fails, that write's number is returned and the file is
        // not read again.
        if (const int written = WriteFile(file, BuiltInSchemesFile()); written != 0) {
            return {{}, written};
        }
        content = ReadFile(file, error);
    }
    if (!content) {
        return {{}, SchemeErrorNumber(error, file)};
    }
    return {LinesOf(*content), 0};
}

int WriteSchemes(const std::filesystem::path& file, const SchemeLines& lines) {
    std::string content;
    // Every line gets a line end, the last one too.
    for (const std::string& line : lines) {
        content += line;
        content += kLineEnd;
    }
    return WriteFile(file, content);
}

int DeleteScheme(const std::filesystem::path& file, std::size_t index) {
    SchemesRead read = ReadSchemes(file);
    if (read.errorNumber != 0) {
        return read.errorNumber;
    }
    return WriteSchemes(file, WithoutScheme(std::move(read.lines), index));
}

int CreateScheme(const std::filesystem::path& file, std::string_view name) {
    // An empty name returns success before the file is read, so nothing is written.
    if (name.empty()) {
        return 0;
    }
    SchemesRead read = ReadSchemes(file);
    if (read.errorNumber != 0) {
        return read.errorNumber;
    }
    return WriteSchemes(file, WithNewScheme(std::move(read.lines), name));
}

int DeleteExtension(const std::filesystem::path& file, std::size_t index,
                    std::string_view extension) {
    SchemesRead read = ReadSchemes(file);
    if (read.errorNumber != 0) {
        return read.errorNumber;
    }
    return WriteSchemes(file, WithoutExtension(std::move(read.lines), index, extension));
}

ExtensionAddResult AddExtension(const std::filesystem::path& file, std::size_t index,
                                std::string_view extension) {
    // An empty extension gives Unchanged with error 0 before the file is read.
    if (extension.empty()) {
        return {};
    }
    SchemesRead read = ReadSchemes(file);
    if (read.errorNumber != 0) {
        return {ExtensionAddOutcome::Unchanged, read.errorNumber};
    }
    ExtensionAdd add = WithExtensionAdded(std::move(read.lines), index, extension);
    // With AlreadyListed or Unchanged the file is not written.
    if (add.outcome != ExtensionAddOutcome::Added) {
        return {add.outcome, 0};
    }
    // A failed write reports Unchanged together with its error number, because the file was not
    // replaced.
    if (const int written = WriteSchemes(file, add.lines); written != 0) {
        return {ExtensionAddOutcome::Unchanged, written};
    }
    return {ExtensionAddOutcome::Added, 0};
}

} // namespace kartotex
