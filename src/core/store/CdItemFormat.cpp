#include "core/store/CdItemFormat.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"

#include <array>
#include <string_view>

namespace kartotex {
namespace {

// Fields 3 to 18 in the order the data file holds them.
std::array<const std::string*, 16> TextFields(const CdItem& item) {
    return {&item.comment,      &item.actualName, &item.location,    &item.key,
            &item.relationship, &item.parentKey,  &item.displayText, &item.created,
            &item.modified,     &item.accessed,   &item.mp3.Album,   &item.mp3.Artist,
            &item.mp3.Comment,  &item.mp3.Genre,  &item.mp3.Title,   &item.mp3.Year};
}

} // namespace

std::size_t ItemDataLength(const CdItem& item) {
    std::size_t length = 18 + 1 + WholeNumberText(item.size).size();
    for (const std::string* field : TextFields(item)) {
        length += Cp1250Length(*field);
    }
    return length;
}

void WriteCdItem(std::string& out, const CdItem& item) {
    out += item.isFile ? '1' : '0';
    out += kFieldSeparator;
    out += WholeNumberText(item.size);
    out += kFieldSeparator;
    const auto fields = TextFields(item);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += EncodeCp1250(*fields[i]);
        out += i + 1 < fields.size() ? kFieldSeparator : kItemTerminator;
    }
}

} // namespace kartotex
