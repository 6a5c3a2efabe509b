#include "core/filetypes/FileTypeTable.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"

#include <cmath>
#include <string>
#include <system_error>
#include <utility>

// Asociace.idx holds three lines a row, CR LF ended, in Windows-1250: the extension, the
// description and the picture index.

namespace kartotex {
namespace {

constexpr std::string_view kBlanks = " \t";

// The extension line is a delimited field: leading blanks skipped, ended by a comma, and when it
// begins with a double quote, running to the next double quote.
std::string_view DelimitedField(std::string_view line) {
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        return {};
    }
    line.remove_prefix(start);
    if (line.front() == '"') {
        line.remove_prefix(1);
        return line.substr(0, line.find('"'));
    }
    return line.substr(0, line.find(','));
}

std::optional<std::int16_t> PictureIndex(std::string_view line) {
    const double value = LeadingNumber(line);
    if (value < 1 || value > kPictureCount || value != std::floor(value)) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

// A line break inside a text would shift every row after it, so it is written as a blank.
std::string LineBytes(std::string_view text) {
    std::string bytes = EncodeCp1250(text);
    for (char& c : bytes) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return bytes;
}

// An extension with a comma or leading blanks reads back whole only between double quotes.
std::string ExtensionLineBytes(std::string_view extension) {
    std::string bytes = LineBytes(extension);
    const bool needsQuotes = bytes.find(',') != std::string::npos ||
                             (!bytes.empty() && kBlanks.find(bytes.front()) != std::string::npos);
    if (needsQuotes && bytes.find('"') == std::string::npos) {
        return '"' + bytes + '"';
    }
    return bytes;
}

std::string FileTypesBytes(const std::vector<FileTypeEntry>& rows, bool blanksAroundPicture) {
    std::string bytes;
    for (const FileTypeEntry& row : rows) {
        const std::string picture = std::to_string(row.ImageIndex);
        bytes += ExtensionLineBytes(row.Extension);
        bytes += kLineEnd;
        bytes += LineBytes(row.Description);
        bytes += kLineEnd;
        bytes += blanksAroundPicture ? ' ' + picture + ' ' : picture;
        bytes += kLineEnd;
    }
    return bytes;
}

// Reading stops at the first row that does not follow the form; the rows before it are kept.
FileTypesReadResult ParseFileTypes(std::string_view bytes) {
    FileTypesReadResult result;
    const std::string text = DecodeCp1250(bytes);
    const std::vector<std::string_view> lines = SplitLines(text);
    // Blank lines after the last row are a harmless hand edit, not damage.
    std::size_t lineCount = lines.size();
    while (lineCount > 0 && lines[lineCount - 1].empty()) {
        --lineCount;
    }
    std::size_t line = 0;
    for (; line + 3 <= lineCount; line += 3) {
        const std::optional<std::int16_t> picture = PictureIndex(lines[line + 2]);
        if (!picture) {
            result.damaged = true;
            return result;
        }
        result.table.rows.push_back(
            {std::string(DelimitedField(lines[line])), std::string(lines[line + 1]), *picture});
    }
    result.damaged = line != lineCount;
    return result;
}

} // namespace

StoredFileState ReadFileTypes(const std::filesystem::path& file, FileTypeTable& table) {
    const FileContent content = ReadWholeFile(file);
    if (!content.read()) {
        table.rows.clear();
        return content.state == FileContent::State::Missing ? StoredFileState::Missing
                                                            : StoredFileState::Unreadable;
    }
    FileTypesReadResult parsed = ParseFileTypes(content.bytes);
    table = std::move(parsed.table);
    return parsed.damaged ? StoredFileState::Damaged : StoredFileState::Sound;
}

FileTypesReadResult LoadFileTypes(const std::filesystem::path& file) {
    FileTypesReadResult result;
    const StoredFileState state = ReadFileTypes(file, result.table);
    if (state != StoredFileState::Missing) {
        // Damaged or unreadable, the file stays as it is; the sound rows (if any) are used.
        result.damaged = state != StoredFileState::Sound;
        return result;
    }
    result.table.rows = DefaultFileTypes();
    result.defaultsWritten = WriteDefaultFileTypes(file);
    result.writeFailed = !result.defaultsWritten;
    return result;
}

bool SaveFileTypes(const std::filesystem::path& file, const FileTypeTable& table) {
    return ReplaceFileContent(file, FileTypesBytes(table.rows, true));
}

bool WriteDefaultFileTypes(const std::filesystem::path& file) {
    return ReplaceFileContent(file, FileTypesBytes(DefaultFileTypes(), false));
}

} // namespace kartotex
