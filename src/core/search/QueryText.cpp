/*
 * Prepares the texts a query looks for so they can be compared with fields in either form.
 * LoweredText and Wildcard lower their UTF-8 text once when built, and keep a code-page copy only
 * when Cp1250FieldHoldsExactly accepts it; otherwise no stored field can match them. Wildcard
 * lowers each field through LoweredField's per-thread buffer and walks it with WildcardMatches,
 * whose ? steps over a whole character in UTF-8 but a single byte in the code page.
 */
#include "core/search/QueryText.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/search/FindQuery.h"

#include <algorithm>
#include <cstddef>

namespace kartotex {
namespace {

// The bytes of the character that begins at `at`: one in the code page, the length of its
// sequence in UTF-8 (one for a byte that begins none).
std::size_t CharacterLength(std::string_view text, std::size_t at, bool stored) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (!stored) {
        // A lead byte of 0xF0 and up begins four bytes, 0xE0 three and 0xC0 two; for example é,
        // bytes 0xC3 0xA9, is two.
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    // Clamped so that a sequence cut short at the end never steps past the text.
    return std::min(length, text.size() - at);
}

// Walks the text once, going back only to just after the last * met, so a pattern never takes
// more than the product of the two lengths.
bool WildcardMatches(std::string_view pattern, std::string_view text, bool stored) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += CharacterLength(text, t, stored);
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch after a star, the star takes one more character and matching restarts
            // just after it. For a*c on abc, b fails against c, so the star takes b, and then c
            // matches.
            p = starAt + 1;
            starText += CharacterLength(text, starText, stored);
            t = starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::string_view LoweredField(std::string_view field, bool stored) {
    // The stored form keeps one byte per byte, so the buffer is sized to the field before
    // LowerCp1250 writes into it.
    thread_local std::string lowered;
    if (stored) {
        lowered.resize(field.size());
        LowerCp1250(field, lowered.data());
    } else {
        lowered = LowerCase(field);
    }
    return lowered;
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

LoweredText::LoweredText(std::string_view utf8)
    : utf8_(LowerCase(utf8)), storedCanMatch_(Cp1250FieldHoldsExactly(utf8_)) {
    if (storedCanMatch_) {
        stored_ = EncodeCp1250(utf8_);
    }
}

bool LoweredText::FoundIn(std::string_view field, bool stored) const {
    if (stored) {
        return storedCanMatch_ && StoredTextMatches(field, stored_, false);
    }
    return TextMatches(field, utf8_, false);
}

bool LoweredText::IsWhole(std::string_view field, bool stored) const {
    if (stored) {
        return storedCanMatch_ && StoredTextMatches(field, stored_, true);
    }
    return TextMatches(field, utf8_, true);
}

Wildcard::Wildcard(std::string_view utf8)
    : utf8_(LowerCase(utf8)), storedCanMatch_(Cp1250FieldHoldsExactly(utf8_)) {
    if (storedCanMatch_) {
        stored_ = EncodeCp1250(utf8_);
    }
}

bool Wildcard::Matches(std::string_view field, bool stored) const {
    if (stored && !storedCanMatch_) {
        return false;
    }
    return MatchesLowered(LoweredField(field, stored), stored);
}

bool Wildcard::MatchesLowered(std::string_view loweredField, bool stored) const {
    if (stored && !storedCanMatch_) {
        return false;
    }
    return WildcardMatches(stored ? stored_ : utf8_, loweredField, stored);
}

// For *ab?c* the runs are ab and c. A search that finds no wildcard gives npos, which is clamped
// to the end; empty runs between adjacent wildcards are dropped.
std::vector<std::string> Wildcard::Literals() const {
    std::vector<std::string> runs;
    std::size_t from = 0;
    while (from < utf8_.size()) {
        const std::size_t end = std::min(utf8_.find_first_of("*?", from), utf8_.size());
        if (end > from) {
            runs.push_back(utf8_.substr(from, end - from));
        }
        from = end + 1;
    }
    return runs;
}

} // namespace kartotex
