/*
 * Cleans texts taken from inside files: DetailText cuts them to a bounded length, blanks control
 * bytes and trims trailing blanks. StoredDetailText then round-trips the text through Cp1250 and
 * blanks any C1 controls left by that round trip.
 */
#include "core/filedetails/DetailText.h"

#include "core/base/Cp1250.h"

#include <utility>

namespace kartotex {

std::string DetailText(std::string utf8) {
    if (utf8.size() > kLongestDetailText) {
        std::size_t end = kLongestDetailText;
        // Steps back over continuation bytes (10xxxxxx), so a two-byte character that starts at
        // 1023 is dropped whole.
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        utf8.resize(end);
    }
    for (char& byte : utf8) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
            byte = ' ';
        }
    }
    // With no non-blank byte, npos + 1 wraps to 0 and the text becomes empty.
    utf8.erase(utf8.find_last_not_of(' ') + 1);
    return utf8;
}

std::string StoredDetailText(std::string utf8) {
    // The bytes the code page leaves undefined decode as C1 control characters: blanks too.
    std::string text = DecodeCp1250(EncodeCp1250(DetailText(std::move(utf8))));
    std::string blanked;
    blanked.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A C1 control is encoded as 0xC2 followed by 0x80–0x9F, and both bytes become one blank.
        const bool c1 = text[at] == '\xC2' && at + 1 < text.size() &&
                        static_cast<unsigned char>(text[at + 1]) < 0xA0;
        blanked += c1 ? ' ' : text[at];
        at += c1 ? 1 : 0;
    }
    blanked.erase(blanked.find_last_not_of(' ') + 1);
    return blanked;
}

} // namespace kartotex
