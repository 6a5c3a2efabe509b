#pragma once
// The 128 bytes of an ID3v1 tag, for the tests of the tag readers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kartotex::test {

struct TagFields {
    std::string_view title = {}, artist = {}, album = {}, year = {}, comment = {};
    unsigned char genre = 255;
    char filler = '\0';
};

inline void PutField(std::string& tag, std::size_t at, std::size_t width, std::string_view bytes,
                     char filler) {
    ASSERT_LE(bytes.size(), width);
    tag.replace(at, bytes.size(), bytes);
    tag.replace(at + bytes.size(), width - bytes.size(), width - bytes.size(), filler);
}

// The 128 bytes of an ID3v1 tag.
inline std::string MakeTag(const TagFields& fields) {
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    PutField(tag, 3, 30, fields.title, fields.filler);
    PutField(tag, 33, 30, fields.artist, fields.filler);
    PutField(tag, 63, 30, fields.album, fields.filler);
    PutField(tag, 93, 4, fields.year, fields.filler);
    PutField(tag, 97, 30, fields.comment, fields.filler);
    tag[127] = static_cast<char>(fields.genre);
    return tag;
}

} // namespace kartotex::test
