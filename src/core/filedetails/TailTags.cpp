#include "core/filedetails/TailTags.h"

#include "core/filedetails/FileWindow.h"

#include <string_view>

namespace kartotex {
namespace {

// The last bytes of a file: an ID3v1 tag (128) and an APE tag's footer (32) before it.
constexpr std::size_t kTail = 160;

} // namespace

std::optional<bool> EndsWithId3v1(FileWindow& file) {
    if (file.length() < kTail) {
        return std::nullopt;
    }
    const std::string_view tail = file.Bytes(file.length() - kTail, kTail);
    if (tail.empty()) {
        return std::nullopt;
    }
    // TagLib reads 8 bytes from 3 before the tag, so that an APE footer ending in "TAG" is not
    // taken for one.
    const std::string_view before = tail.substr(kTail - 131, 8);
    return before.substr(3, 3) == "TAG" && before != "APETAGEX";
}

std::optional<bool> EndsWithApeTag(FileWindow& file) {
    const std::optional<bool> id3v1 = EndsWithId3v1(file);
    if (!id3v1) {
        return std::nullopt;
    }
    const std::string_view tail = file.Bytes(file.length() - kTail, kTail);
    if (tail.empty()) {
        return std::nullopt;
    }
    return tail.substr(*id3v1 ? 0 : kTail - 32, 8) == "APETAGEX";
}

} // namespace kartotex
