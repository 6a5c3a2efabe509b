#pragma once
// The query language of the search. Words must all be found in the name or the comment, letter
// case ignored as the find does; "a phrase" is one text; -word and NOT word exclude; A OR B binds
// tighter than the blank between words, so `live mp3 OR flac` is live and (mp3 or flac);
// parentheses group. A word with * (any run) or ? (one character) is matched against the whole
// name. A word may name a field: name:, comment:, path:, ext:, type:, in:, size:, modified:,
// created:, accessed:, title:, artist:, album:, year:, genre:, tagcomment:, re:, and of the
// details kept of photos, videos and sounds taken:, camera:, duration:, pixels: (QueryFields).
// One query matches an item of the record in memory and an item as the data file stores it
// by the same rule.

#include "core/search/QueryTerm.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartotex {

class ItemView;

class Query final {
  public:
    // An item of the record in memory, of the record named `record`.
    bool Matches(const ItemView& item, std::string_view record) const;
    // An item as the data file holds it, of the record named `record` (UTF-8); `details` looks
    // up what the catalogue keeps of it beside, for the terms that ask.
    bool MatchesStored(const StoredItem& item, std::string_view record,
                       const ItemDetailsLookup* details = nullptr) const;
    bool Matches(const QueryItem& item) const;

    // Why matching failed on some item (a pattern that ran away); the items it failed on were
    // not hits. Safe to ask while other threads match.
    std::optional<QueryError> MatchFailure() const;
    // Whether a term tests the details kept of items, so a search has to look them up.
    bool AsksDetails() const;

    // Lowered UTF-8 texts of at least `shortest` characters that every hit holds in its name or
    // its comment, from the terms every hit must meet.
    std::vector<std::string> RequiredLiterals(std::size_t shortest) const;

  private:
    friend class QueryParser;

    struct Node {
        enum class Kind { All, Any, Not, Term };
        Kind kind = Kind::Term;
        std::vector<std::size_t> children; // nodes
        std::size_t term = 0;              // in terms_, for a Term node
    };

    bool NodeMatches(std::size_t node, const QueryItem& item) const;
    void AddRequiredLiterals(std::size_t node, std::vector<std::string>& out) const;

    std::vector<Node> nodes_;
    std::vector<std::unique_ptr<QueryTerm>> terms_;
    std::size_t root_ = 0;
};

// The query written in `utf8`, or the first thing that keeps it from being read.
std::variant<Query, QueryError> ParseQuery(std::string_view utf8);

// The literals of three or more characters every hit holds in its lowered name or lowered
// comment, for an index of those texts to narrow the items to check; empty when it cannot narrow.
std::vector<std::string> IndexLiterals(const Query& query);

} // namespace kartotex
