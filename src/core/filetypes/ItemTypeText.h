#pragma once
// The type line of the properties window, and whether an item counts as an MP3 song there.

#include "core/filetypes/FileTypeTable.h"

#include <string>
#include <string_view>

namespace kartotex {

inline constexpr const char* kUnknownTypeText = "Neznámý";

struct ItemKind {
    bool isFile = false;
    bool isRecordRoot = false;
};

// An MP3 song, whose stored tag the properties window offers: a file whose name's last three
// characters are exactly "mp3", lower case ("MP3" does not count).
bool IsMp3Song(std::string_view actualName, ItemKind kind);

// The record root reads "Hlavní kořen databáze", a folder "Složka souborů"; a file the
// description of its file type, else "MP3 skladba" for an MP3 song, else "Neznámý".
std::string ItemTypeText(std::string_view actualName, ItemKind kind, const FileTypeTable& types);

} // namespace kartotex
