#include "core/store/CdItemFormat.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/store/ItemTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace kartotex {
namespace {

using Texts = std::array<std::string_view, kTextFieldCount>;

// The digits of the largest size.
constexpr std::size_t kLongestSizeField = 20;

// The texts of an item in the order of TextField.
template <typename Item> auto TextFields(Item& item) {
    return std::array{&item.comment,      &item.actualName, &item.location,    &item.key,
                      &item.relationship, &item.parentKey,  &item.displayText, &item.created,
                      &item.modified,     &item.accessed,   &item.mp3.Album,   &item.mp3.Artist,
                      &item.mp3.Comment,  &item.mp3.Genre,  &item.mp3.Title,   &item.mp3.Year};
}

Texts TextsOf(const CdItem& item) {
    const auto fields = TextFields(item);
    Texts texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        texts[i] = *fields[i];
    }
    return texts;
}

Texts TextsOf(const ItemView& item) {
    const Mp3Texts mp3 = item.mp3();
    return {item.comment(),      item.actualName(), item.location(),    item.key(),
            item.relationship(), item.parentKey(),  item.displayText(), item.created(),
            item.modified(),     item.accessed(),   mp3.Album,          mp3.Artist,
            mp3.Comment,         mp3.Genre,         mp3.Title,          mp3.Year};
}

std::size_t DataLength(std::uint64_t size, const Texts& texts) {
    std::size_t length = 18 + 1 + SizeFieldLength(size);
    for (const std::string_view text : texts) {
        length += Cp1250Length(text);
    }
    return length;
}

std::size_t DataBound(const Texts& texts) {
    std::size_t bound = 18 + 1 + kLongestSizeField;
    for (const std::string_view text : texts) {
        bound += text.size(); // a character takes at least one byte of UTF-8
    }
    return bound;
}

// Writes the item with `writeField(out, index, text)` writing each text.
template <typename WriteField>
char* Write(char* out, bool isFile, std::uint64_t size, const Texts& texts, WriteField writeField) {
    *out++ = isFile ? '1' : '0';
    *out++ = kFieldSeparator;
    out = std::to_chars(out, out + kLongestSizeField, size).ptr;
    *out++ = kFieldSeparator;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out = writeField(out, i, texts[i]);
        *out++ = i + 1 < texts.size() ? kFieldSeparator : kItemTerminator;
    }
    return out;
}

char* Write(char* out, bool isFile, std::uint64_t size, const Texts& texts) {
    return Write(out, isFile, size, texts, [](char* to, std::size_t, std::string_view text) {
        return WriteCp1250Field(to, text);
    });
}

void Append(std::string& out, bool isFile, std::uint64_t size, const Texts& texts) {
    const std::size_t start = out.size();
    out.resize(start + DataBound(texts));
    out.resize(
        static_cast<std::size_t>(Write(out.data() + start, isFile, size, texts) - out.data()));
}

// The first separator at or after `start`, or npos. Fields are short, so eight bytes are tested
// at a time in place rather than by a call of memchr for each.
std::size_t FindSeparator(std::string_view bytes, std::size_t start) {
    std::size_t at = start;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        for (; at + 8 <= bytes.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, sizeof word);
            const std::uint64_t inverted = ~word; // a separator byte becomes zero
            // The lowest bit set marks the first zero byte exactly.
            const std::uint64_t zeros = (inverted - kOnes) & ~inverted & kHighBits;
            if (zeros != 0) {
                return at + static_cast<std::size_t>(std::countr_zero(zeros) / 8);
            }
        }
    }
    for (; at < bytes.size(); ++at) {
        if (bytes[at] == kFieldSeparator) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The field that starts at `start` and ends before the next separator (or at the end of the
// bytes); `start` moves past that separator, or to npos when there was none.
std::string_view NextField(std::string_view bytes, std::size_t& start) {
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t end = FindSeparator(bytes, start);
    const std::string_view field =
        bytes.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? end : end + 1;
    return field;
}

} // namespace

std::size_t SizeFieldLength(std::uint64_t size) {
    std::size_t digits = 1;
    for (; size >= 10; size /= 10) {
        ++digits;
    }
    return digits;
}

std::size_t ItemDataLength(const CdItem& item) {
    return DataLength(item.size, TextsOf(item));
}

std::size_t ItemDataLength(const ItemView& item) {
    return DataLength(item.size(), TextsOf(item));
}

std::size_t ItemDataBound(const CdItem& item) {
    return DataBound(TextsOf(item));
}

std::size_t ItemDataBound(const ItemView& item) {
    return DataBound(TextsOf(item));
}

char* WriteCdItem(char* out, const CdItem& item) {
    return Write(out, item.isFile, item.size, TextsOf(item));
}

char* WriteCdItem(char* out, const ItemView& item) {
    return Write(out, item.isFile(), item.size(), TextsOf(item));
}

char* ItemRunWriter::WriteWithin(char* out, const char* end, const ItemView& item) {
    const Texts texts = TextsOf(item);
    if (DataBound(texts) > static_cast<std::size_t>(end - out)) {
        return nullptr;
    }
    const auto writeField = [this](char* to, std::size_t field, std::string_view text) {
        Written& last = last_[field];
        const Written& name = last_[static_cast<std::size_t>(TextField::ActualName)];
        const Written* same = last.Holds(text) ? &last : nullptr;
        if (same == nullptr && field == static_cast<std::size_t>(TextField::DisplayText) &&
            name.Holds(text)) {
            same = &name;
        }
        char* const written =
            same != nullptr ? std::copy_n(same->bytes, same->size, to) : WriteCp1250Field(to, text);
        last = {text.data(), text.size(), to, static_cast<std::size_t>(written - to)};
        return written;
    };
    return Write(out, item.isFile(), item.size(), texts, writeField);
}

void WriteCdItem(std::string& out, const CdItem& item) {
    Append(out, item.isFile, item.size, TextsOf(item));
}

void WriteCdItem(std::string& out, const ItemView& item) {
    Append(out, item.isFile(), item.size(), TextsOf(item));
}

bool WrittenAsStored(std::string_view bytes, const StoredItem& item) {
    std::array<char, 3 + kLongestSizeField> head{};
    char* end = head.data();
    *end++ = item.isFile ? '1' : '0';
    *end++ = kFieldSeparator;
    end = std::to_chars(end, end + kLongestSizeField, item.size).ptr;
    *end++ = kFieldSeparator;
    return bytes.starts_with(std::string_view(head.data(), end));
}

bool SplitCdItem(std::string_view bytes, StoredItem& item) {
    std::size_t start = 0;
    item.isFile = !bytes.empty() && bytes.front() == '1';
    NextField(bytes, start);
    const bool sizePresent = start != std::string_view::npos;
    item.size = SizeFieldValue(NextField(bytes, start));
    bool allPresent = sizePresent;
    for (std::size_t i = 0; i + 1 < item.texts.size(); ++i) {
        allPresent = allPresent && start != std::string_view::npos;
        item.texts[i] = NextField(bytes, start);
    }
    // The Year runs to the end of the item, whatever it holds.
    allPresent = allPresent && start != std::string_view::npos;
    item.texts.back() = start == std::string_view::npos ? std::string_view() : bytes.substr(start);
    return allPresent && FindSeparator(item.texts.back(), 0) == std::string_view::npos;
}

bool ParseCdItem(std::string_view bytes, CdItem& item) {
    StoredItem stored;
    const bool wellFormed = SplitCdItem(bytes, stored);
    item.isFile = stored.isFile;
    item.size = stored.size;
    const auto fields = TextFields(item);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = DecodeCp1250(stored.texts[i]);
    }
    return wellFormed;
}

} // namespace kartotex
