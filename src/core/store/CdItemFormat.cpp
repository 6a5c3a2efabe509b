/*
 * Encodes items into the data file's byte form and splits that form back into fields. CdItem and
 * ItemView are both reduced to the same sixteen text views in TextField order, so lengths, bounds
 * and writing share one path. Texts are converted from UTF-8 to the catalogue's code page as they
 * are written. ItemRunWriter reuses bytes it already wrote for the very same text. SplitCdItem
 * finds separators sixteen bytes at a time where SSE2 is present, and ParseCdItem decodes the
 * pieces.
 */
#include "core/store/CdItemFormat.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/store/ItemTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kartotex {
namespace {

using Texts = std::array<std::string_view, kTextFieldCount>;

// The digits of the largest size.
constexpr std::size_t kLongestSizeField = 20;

// The texts of an item in the order of TextField.
template <typename Item> auto TextFields(Item& item) {
    // This order must match TextField and the field order in the file; TextsOf and ParseCdItem
    // both index by it.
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
    // Eighteen bytes end the eighteen fields, and one more holds the is-file flag: an item of size
    // 0 with all texts empty takes 18 + 1 + 1 = 20 bytes.
    std::size_t length = 18 + 1 + SizeFieldLength(size);
    for (const std::string_view text : texts) {
        length += Cp1250Length(text);
    }
    return length;
}

std::size_t DataBound(const Texts& texts) {
    // Twenty digits cover any 64-bit size, so the bound holds without counting digits or
    // converting texts.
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
    // Room for 20 characters always fits, since the largest 64-bit value has 20 digits.
    out = std::to_chars(out, out + kLongestSizeField, size).ptr;
    *out++ = kFieldSeparator;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Every text but the last is followed by 0xFF; the Year is followed by 0xFE.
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
    // Grown to the bound so writing needs no checks, then cut to where writing ended.
    out.resize(start + DataBound(texts));
    out.resize(
        static_cast<std::size_t>(Write(out.data() + start, isFile, size, texts) - out.data()));
}

// The places of the first separators of the bytes, as many as `places` holds; returns how many
// it found. The bytes are tested 16 at a time, where the processor allows, and each separator met
// is taken from the bits that mark them.
template <std::size_t kMost>
std::size_t FindSeparators(std::string_view bytes, std::array<std::size_t, kMost>& places) {
    std::size_t found = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    // cmpeq sets each matching byte to 0xFF, and movemask packs their top bits into 16 bits.
    // countr_zero takes the lowest set bit and mask &= mask - 1 clears it. Separators at bytes 3
    // and 7 of a block give mask 0x88, yielding at + 3 and then at + 7.
    const __m128i separator = _mm_set1_epi8(kFieldSeparator);
    for (; at + 16 <= bytes.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, separator)));
             mask != 0; mask &= mask - 1) {
            places[found++] = at + static_cast<std::size_t>(std::countr_zero(mask));
            if (found == kMost) {
                return found;
            }
        }
    }
#endif
    // Finishes the tail of fewer than 16 bytes from where the block loop stopped, or all of the
    // bytes without SSE2.
    for (; at < bytes.size(); ++at) {
        if (bytes[at] == kFieldSeparator) {
            places[found++] = at;
            if (found == kMost) {
                return found;
            }
        }
    }
    return found;
}

} // namespace

std::size_t SizeFieldLength(std::uint64_t size) {
    // A size of 0 has 1 digit and 12345 has 5.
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
    // The bound is checked before anything is written, so a nullptr leaves both the buffer and
    // last_ unchanged.
    if (DataBound(texts) > static_cast<std::size_t>(end - out)) {
        return nullptr;
    }
    const auto writeField = [this](char* to, std::size_t field, std::string_view text) {
        Written& last = last_[field];
        const Written& name = last_[static_cast<std::size_t>(TextField::ActualName)];
        // Holds compares pointer and size, so only a view of the same storage matches; equal text
        // held elsewhere, or an empty text, is encoded again.
        const Written* same = last.Holds(text) ? &last : nullptr;
        // The name is written before the display text in the same row, so last_ for ActualName
        // already points at this row's bytes.
        if (same == nullptr && field == static_cast<std::size_t>(TextField::DisplayText) &&
            name.Holds(text)) {
            same = &name;
        }
        char* const written =
            same != nullptr ? std::copy_n(same->bytes, same->size, to) : WriteCp1250Field(to, text);
        // Recorded even when copied, so the next row copies from these bytes, which must therefore
        // stay in place.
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
    // Flag, two separators and up to 20 digits.
    std::array<char, 3 + kLongestSizeField> head{};
    char* end = head.data();
    *end++ = item.isFile ? '1' : '0';
    *end++ = kFieldSeparator;
    end = std::to_chars(end, end + kLongestSizeField, item.size).ptr;
    *end++ = kFieldSeparator;
    // Only the head is compared: a size written with leading zeros, or a flag other than '0' or
    // '1', makes the bytes differ from what the writer makes.
    return bytes.starts_with(std::string_view(head.data(), end));
}

bool SplitCdItem(std::string_view bytes, StoredItem& item) {
    // The separators of the 18 fields, and whether there is one more.
    constexpr std::size_t kSeparators = kTextFieldCount + 1;
    // Seventeen separators split 18 fields; the extra slot catches an 18th separator, which makes
    // the item malformed.
    std::array<std::size_t, kSeparators + 1> separators;
    const std::size_t found = FindSeparators(bytes, separators);
    // Field `i` runs from after separator i - 1 to separator i, or to the end of the bytes; a
    // field after the last separator is empty.
    const auto field = [&](std::size_t i) {
        // A field beyond the last found separator is empty, and the field right after it runs to
        // the end.
        if (i > found) {
            return std::string_view();
        }
        const std::size_t start = i == 0 ? 0 : separators[i - 1] + 1;
        return i < found ? bytes.substr(start, separators[i] - start) : bytes.substr(start);
    };
    // Any first byte other than '1' reads as a folder, including in an empty item.
    item.isFile = !bytes.empty() && bytes.front() == '1';
    item.size = SizeFieldValue(field(1));
    for (std::size_t i = 0; i + 1 < item.texts.size(); ++i) {
        item.texts[i] = field(i + 2);
    }
    // The Year runs to the end of the item, whatever it holds.
    item.texts.back() =
        found < kSeparators ? std::string_view() : bytes.substr(separators[kSeparators - 1] + 1);
    return found == kSeparators;
}

bool ParseCdItem(std::string_view bytes, CdItem& item) {
    StoredItem stored;
    const bool wellFormed = SplitCdItem(bytes, stored);
    item.isFile = stored.isFile;
    item.size = stored.size;
    const auto fields = TextFields(item);
    // stored.texts and TextFields share TextField order, so index i pairs each text with its
    // field.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = DecodeCp1250(stored.texts[i]);
    }
    return wellFormed;
}

} // namespace kartotex
