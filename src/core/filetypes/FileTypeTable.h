#pragma once
// The table of known extensions: a description and a picture for every catalogued file, kept in
// Asociace.idx in the data home.

#include "core/base/Files.h"
#include "core/base/PictureIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct FileTypeEntry {
    std::string Extension;
    std::string Description;
    std::int16_t ImageIndex = kUnknownFileImage;

    bool operator==(const FileTypeEntry&) const = default;
};

// Row order is the file's order and matters to both lookups.
struct FileTypeTable {
    std::vector<FileTypeEntry> rows;
    std::size_t FileTypeCount() const { return rows.size(); }
};

// The sixteen built-in types, in their order.
const std::vector<FileTypeEntry>& DefaultFileTypes();

// A row matches a name when the name ends with the row's extension, letter case ignored; no dot
// is looked for, so "mid" matches "pyramid" and an empty extension matches every name.

// The pictures of files by the table, for the many names of a load or a scan: a name is tried
// only with the rows whose extension can match its last byte. The table must outlive it and
// stay as it is.
class FileTypeImages final {
  public:
    explicit FileTypeImages(const FileTypeTable& table);
    // The picture of a file: the index of the last matching row, else kUnknownFileImage.
    std::int16_t Of(std::string_view actualName) const;

  private:
    const FileTypeTable& table_;
    // Rows with an ASCII extension, by its last byte lower-cased; the last row first.
    std::array<std::vector<std::uint32_t>, 128> byLastByte_;
    // Rows every name is tried with (an empty extension, one beyond ASCII); the last row first.
    std::vector<std::uint32_t> everyName_;
};

// The description of the first matching row, or none.
std::optional<std::string> FileTypeDescription(const FileTypeTable& table,
                                               std::string_view actualName);

struct FileTypesReadResult {
    FileTypeTable table;
    bool damaged = false; // the file does not follow the form; `table` holds the sound rows
    bool defaultsWritten = false;
    bool writeFailed = false; // the missing file could not be created; `table` holds the defaults
};

// Reads the table into `table` and writes nothing: Missing and Unreadable leave it empty,
// Damaged keeps the rows before the damage.
StoredFileState ReadFileTypes(const std::filesystem::path& file, FileTypeTable& table);

// Reads the table; writes the defaults first when the file is missing. An existing file is never
// rewritten here, also when it is damaged or cannot be read (then `damaged` is set).
FileTypesReadResult LoadFileTypes(const std::filesystem::path& file);

// Writes the rows, the picture index with a blank before and after the digits. False on failure;
// the file is then unchanged.
bool SaveFileTypes(const std::filesystem::path& file, const FileTypeTable& table);

// Writes the sixteen defaults, the picture index as digits alone. False on failure.
bool WriteDefaultFileTypes(const std::filesystem::path& file);

} // namespace kartotex
