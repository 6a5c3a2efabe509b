/*
 * Applies one matching rule to lowered texts in three forms: strings already lowered, UTF-8 fields
 * lowered on the fly, and code-page bytes lowered through a 256-entry table built from the same
 * LowerCase. ASCII UTF-8 fields are lowered byte by byte; other UTF-8 fields go through LowerCase.
 * ItemMatcher lowers the query once and, when the code page can hold it, encodes it as the stored
 * needle. MatchesFields then picks the fields by target, for items in memory and items read from
 * the data file alike.
 */
#include "core/search/FindQuery.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/store/ItemTable.h"

#include <algorithm>
#include <cstddef>

namespace kartotex {
namespace {

using LowerTable = std::array<unsigned char, 256>;

// A byte maps to the code-page form of its LowerCase only when that form is one byte that decodes
// back to the same lowered text; otherwise it maps to itself. E.g. 'A' (0x41) becomes 'a' (0x61).
LowerTable MakeCp1250LowerTable() {
    LowerTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const char original = static_cast<char>(byte);
        const std::string lowered = EncodeCp1250(LowerCase(DecodeCp1250({&original, 1})));
        const bool heldExactly =
            lowered.size() == 1 && DecodeCp1250(lowered) == LowerCase(DecodeCp1250({&original, 1}));
        table[byte] = static_cast<unsigned char>(heldExactly ? lowered[0] : original);
    }
    return table;
}

// Built once, on first use, and shared by every later call.
const LowerTable& Cp1250LowerTable() {
    static const LowerTable table = MakeCp1250LowerTable();
    return table;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// FieldMatches on a field that is not lowered yet, lowering each byte with `lower`.
template <typename Lower>
bool RawFieldMatches(std::string_view field, std::string_view loweredText, bool wholeField,
                     Lower lower) {
    // For a whole-field search, the four-iterator std::equal requires equal lengths as well as
    // equal lowered bytes. Otherwise an empty field never matches, while an empty text matches any
    // non-empty field, since std::search then returns field.begin().
    const auto equalLowered = [&](char fieldByte, char textByte) {
        return lower(fieldByte) == textByte;
    };
    if (wholeField) {
        return std::equal(field.begin(), field.end(), loweredText.begin(), loweredText.end(),
                          equalLowered);
    }
    if (field.empty()) {
        return false;
    }
    return std::search(field.begin(), field.end(), loweredText.begin(), loweredText.end(),
                       equalLowered) != field.end();
}

} // namespace

bool FieldMatches(std::string_view loweredField, std::string_view loweredText, bool wholeField) {
    if (wholeField) {
        return loweredField == loweredText;
    }
    // find of an empty text returns 0, so every non-empty field holds it.
    return !loweredField.empty() && loweredField.find(loweredText) != std::string_view::npos;
}

bool TextMatches(std::string_view field, std::string_view loweredText, bool wholeField) {
    // Most names are ASCII.
    if (IsAscii(field)) {
        return RawFieldMatches(field, loweredText, wholeField, LowerAscii);
    }
    return FieldMatches(LowerCase(field), loweredText, wholeField);
}

bool StoredTextMatches(std::string_view storedField, std::string_view loweredStoredText,
                       bool wholeField) {
    const LowerTable& table = Cp1250LowerTable();
    return RawFieldMatches(storedField, loweredStoredText, wholeField, [&](char c) {
        return static_cast<char>(table[static_cast<unsigned char>(c)]);
    });
}

// out must have room for bytes.size() chars, one written per input byte.
void LowerCp1250(std::string_view bytes, char* out) {
    const LowerTable& table = Cp1250LowerTable();
    for (const char byte : bytes) {
        *out++ = static_cast<char>(table[static_cast<unsigned char>(byte)]);
    }
}

ItemMatcher::ItemMatcher(const FindQuery& query)
    : query_(query), loweredText_(LowerCase(query.text)) {
    // storedNeedle_ stays empty when the code page cannot hold the text, and MatchesStored then
    // rejects every item.
    storedCanMatch_ = Cp1250FieldHoldsExactly(loweredText_);
    if (storedCanMatch_) {
        storedNeedle_ = EncodeCp1250(loweredText_);
    }
}

template <typename Item, typename Test>
bool ItemMatcher::MatchesFields(const Item& item, Test test) const {
    switch (query_.target) {
    case FindTarget::NamesAndComments:
        // The comment counts only when searchComments is set; || stops at the first matching
        // field.
        return test(item.name) || (query_.searchComments && test(item.comment));
    case FindTarget::Mp3All:
        return test(item.title) || test(item.album) || test(item.artist) || test(item.tagComment);
    case FindTarget::Mp3Title:
        return test(item.title);
    case FindTarget::Mp3Artist:
        return test(item.artist);
    case FindTarget::Mp3Album:
        return test(item.album);
    case FindTarget::Mp3Comment:
        return test(item.tagComment);
    }
    // A target value outside the cases above matches nothing.
    return false;
}

namespace {

// The texts a search may look at, whatever holds them.
struct SearchedTexts {
    std::string_view name;
    std::string_view comment;
    std::string_view title;
    std::string_view album;
    std::string_view artist;
    std::string_view tagComment;
};

} // namespace

bool ItemMatcher::Matches(const ItemView& item) const {
    const Mp3Texts mp3 = item.mp3();
    const SearchedTexts texts{item.actualName(), item.comment(), mp3.Title,
                              mp3.Album,         mp3.Artist,     mp3.Comment};
    return MatchesFields(texts, [&](std::string_view field) {
        return TextMatches(field, loweredText_, query_.wholeField);
    });
}

bool ItemMatcher::MatchesStored(const StoredItem& item) const {
    if (!storedCanMatch_) {
        return false;
    }
    const SearchedTexts texts{item.Text(TextField::ActualName), item.Text(TextField::Comment),
                              item.Text(TextField::Title),      item.Text(TextField::Album),
                              item.Text(TextField::Artist),     item.Text(TextField::Mp3Comment)};
    return MatchesFields(texts, [&](std::string_view field) {
        return StoredTextMatches(field, storedNeedle_, query_.wholeField);
    });
}

} // namespace kartotex
