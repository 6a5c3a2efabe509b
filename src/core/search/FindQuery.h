#pragma once
// What a search looks for, and the one rule that tells whether an item is a hit. Both sides are
// compared in lower case (Czech letters included); a field matches when it holds the text, or,
// for a whole-field search, when it is the text. An empty field never holds a text, and every
// non-empty field holds the empty text.

#include "core/store/CdItemFormat.h"

#include <array>
#include <string>
#include <string_view>

namespace kartotex {

class ItemView;

// Which texts of an item are searched.
enum class FindTarget {
    NamesAndComments, // the actual name, and the comment when asked
    Mp3All,           // the tag's title, album, artist or comment (never year or genre)
    Mp3Title,
    Mp3Artist,
    Mp3Album,
    Mp3Comment,
};

struct FindQuery {
    std::string text; // UTF-8
    bool wholeField = false;
    bool searchComments = true;
    FindTarget target = FindTarget::NamesAndComments;
};

// Whether `field`, already in lower case, matches `text`, also in lower case.
bool FieldMatches(std::string_view loweredField, std::string_view loweredText, bool wholeField);
// The same for a field in any case (UTF-8); an ASCII field is compared in place, without a
// lowered copy.
bool TextMatches(std::string_view field, std::string_view loweredText, bool wholeField);
// The same for a field as the data file stores it, and a text lowered in the code page.
bool StoredTextMatches(std::string_view storedField, std::string_view loweredStoredText,
                       bool wholeField);

// A query made ready for many items: the text lowered once, and its form in the code page for
// items read straight from the data file.
class ItemMatcher final {
  public:
    explicit ItemMatcher(const FindQuery& query);

    // An item of the record in memory.
    bool Matches(const ItemView& item) const;
    // An item as the data file holds it (texts in the code page).
    bool MatchesStored(const StoredItem& item) const;

    // The lowered text in the code page, which every stored hit holds somewhere in its bytes
    // once they are lowered with LowerCp1250; empty when the text is empty (every item may
    // then be a hit). Meaningless when StoredItemsCanMatch is false.
    std::string_view StoredNeedle() const { return storedNeedle_; }
    // False when no stored text can match: the text holds a character the code page lacks, or
    // one of the two bytes that separate the fields.
    bool StoredItemsCanMatch() const { return storedCanMatch_; }

  private:
    template <typename Item, typename Test> bool MatchesFields(const Item& item, Test test) const;

    FindQuery query_;
    std::string loweredText_;
    std::string storedNeedle_;
    bool storedCanMatch_ = true;
};

// Writes to `out` the lower case of each byte of the code page, as LowerCase gives it for the
// character; a letter whose small form the code page lacks stays as it is.
void LowerCp1250(std::string_view bytes, char* out);

} // namespace kartotex
