#pragma once
// The group of a file's type that a treemap colours it by and the statistics count it in.
//
// The rule, in one place: a file's group is its extension's (the text after the name's last
// dot, letter case ignored; a name without a dot is Other). An extension takes the group that
// the description of its row in the file type table names (the row matching "x.<extension>", as
// a file's picture is found): "zvuk", "hudb", "audio" or "midi" make music, "video" or "film"
// video, "obráz", "foto" or "grafi" pictures, "dokument", "text" or "tabul" documents, "archiv"
// or "kompri" archives, "aplikace", "program" or "dávkov" programs. An extension the table does
// not name, or names with another description, takes its group from the lists of common
// extensions below; else it is Other.

#include "core/filetypes/FileTypeTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartotex {

enum class FileGroup { Music, Video, Pictures, Documents, Archives, Programs, Other };
inline constexpr std::size_t kFileGroupCount = 7;
inline constexpr std::array<FileGroup, kFileGroupCount> kFileGroups = {
    FileGroup::Music,    FileGroup::Video,    FileGroup::Pictures, FileGroup::Documents,
    FileGroup::Archives, FileGroup::Programs, FileGroup::Other};

// The group's Czech name, as the legend, the statistics and the command line show it.
const char* FileGroupName(FileGroup group);
// Its name in JSON and CSV headers: "music", "video"...
const char* FileGroupKey(FileGroup group);

// The groups of the many files of a record: each extension is decided once. Not for several
// threads at once; the table must outlive it and stay as it is.
class FileGroups final {
  public:
    explicit FileGroups(const FileTypeTable& table) : table_(table) {}
    FileGroup Of(std::string_view actualName);

  private:
    FileGroup OfExtension(const std::string& extension) const;

    const FileTypeTable& table_;
    std::unordered_map<std::string, FileGroup> byExtension_;
};

} // namespace kartotex
