#pragma once
// One catalogued file or folder of the record in memory.

#include "core/base/PictureIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kartotex {

struct Mp3Info {
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Comment;
    std::string Year;
    std::string Genre;
};

// Texts are UTF-8. An empty key marks a row whose item was deleted.
struct CdItem {
    std::string key;
    std::string actualName;
    std::string location;
    std::uint64_t size = 0; // bytes
    std::string comment;
    std::string parentKey;
    std::string relationship;
    std::string displayText;
    std::int16_t image = 0;
    std::int16_t selectedImage = 0;
    bool isFile = false;
    std::string created;
    std::string accessed;
    std::string modified;
    Mp3Info mp3;
};

// Relationship texts of a node to the node its parent key names.
inline constexpr const char* kLastChild = "4";
inline constexpr const char* kFirstSibling = "0";

// The key of the item scanned into `row`: "x 0" is the record root.
std::string ItemKey(std::size_t row);

} // namespace kartotex
