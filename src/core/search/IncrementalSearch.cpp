/*
 * Finds the first entry, from where the last match was, whose text holds the typed text. Adding
 * characters continues forward from that match, while removing any restarts at entry 0. A miss
 * returns entry 0 and restarts, and no entries gives nothing.
 */
#include "core/search/IncrementalSearch.h"

#include "core/base/TextRules.h"
#include "core/search/FindQuery.h"

#include <algorithm>
#include <string>

namespace kartotex {
namespace {

std::size_t CharacterCount(std::string_view text) {
    // Every byte but the continuation bytes of UTF-8 begins a character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

std::optional<std::size_t> IncrementalSearch::Step(std::string_view text, std::size_t entryCount,
                                                   const EntryText& entryText) {
    if (entryCount == 0) {
        return std::nullopt;
    }
    const std::size_t length = CharacterCount(text);
    // E.g. going from "abc" to "ab" (3 to 2 characters) restarts the search at entry 0.
    if (length < lastTextLength_) {
        searchStart_ = 0;
    }
    lastTextLength_ = length;
    const std::string lowered = LowerCase(text);
    for (std::size_t position = std::min(searchStart_, entryCount); position < entryCount;
         ++position) {
        if (TextMatches(entryText(position), lowered, false)) {
            searchStart_ = position;
            return position;
        }
    }
    searchStart_ = 0;
    return 0;
}

} // namespace kartotex
