#include "core/store/CdItemFormat.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"

#include <array>
#include <charconv>

namespace kartotex {
namespace {

// The digits of the largest size.
constexpr std::size_t kLongestSizeField = 20;

// Fields 3 to 18 in the order the data file holds them.
template <typename Item> auto TextFields(Item& item) {
    return std::array{&item.comment,      &item.actualName, &item.location,    &item.key,
                      &item.relationship, &item.parentKey,  &item.displayText, &item.created,
                      &item.modified,     &item.accessed,   &item.mp3.Album,   &item.mp3.Artist,
                      &item.mp3.Comment,  &item.mp3.Genre,  &item.mp3.Title,   &item.mp3.Year};
}

// The field that starts at `start` and ends before the next separator (or at the end of the
// bytes); `start` moves past that separator, or to npos when there was none.
std::string_view NextField(std::string_view bytes, std::size_t& start) {
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = bytes.find(kFieldSeparator, start);
    const std::string_view field =
        bytes.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? end : end + 1;
    return field;
}

} // namespace

std::size_t ItemDataLength(const CdItem& item) {
    char digits[kLongestSizeField];
    std::size_t length = 18 + 1 +
                         static_cast<std::size_t>(
                             std::to_chars(digits, digits + sizeof digits, item.size).ptr - digits);
    for (const std::string* field : TextFields(item)) {
        length += Cp1250Length(*field);
    }
    return length;
}

std::size_t ItemDataBound(const CdItem& item) {
    std::size_t bound = 18 + 1 + kLongestSizeField;
    for (const std::string* field : TextFields(item)) {
        bound += field->size(); // a character takes at least one byte of UTF-8
    }
    return bound;
}

char* WriteCdItem(char* out, const CdItem& item) {
    *out++ = item.isFile ? '1' : '0';
    *out++ = kFieldSeparator;
    out = std::to_chars(out, out + kLongestSizeField, item.size).ptr;
    *out++ = kFieldSeparator;
    const auto fields = TextFields(item);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out = WriteCp1250Field(out, *fields[i]);
        *out++ = i + 1 < fields.size() ? kFieldSeparator : kItemTerminator;
    }
    return out;
}

void WriteCdItem(std::string& out, const CdItem& item) {
    const std::size_t start = out.size();
    out.resize(start + ItemDataBound(item));
    out.resize(static_cast<std::size_t>(WriteCdItem(out.data() + start, item) - out.data()));
}

bool ParseCdItem(std::string_view bytes, CdItem& item) {
    std::size_t start = 0;
    item.isFile = !bytes.empty() && bytes.front() == '1';
    NextField(bytes, start);
    const bool sizePresent = start != std::string_view::npos;
    item.size = SizeFieldValue(NextField(bytes, start));
    const auto fields = TextFields(item);
    bool allPresent = sizePresent;
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        allPresent = allPresent && start != std::string_view::npos;
        *fields[i] = DecodeCp1250(NextField(bytes, start));
    }
    // The Year runs to the end of the item, whatever it holds.
    allPresent = allPresent && start != std::string_view::npos;
    const std::string_view year =
        start == std::string_view::npos ? std::string_view() : bytes.substr(start);
    *fields.back() = DecodeCp1250(year);
    return allPresent && year.find(kFieldSeparator) == std::string_view::npos;
}

} // namespace kartotex
