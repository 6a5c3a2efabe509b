#pragma once
// One term of a query (a word, a phrase, a field's test) and what it may ask about an item.

#include "core/filedetails/MediaDetails.h"
#include "core/store/CdItemFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// Why a query cannot be read or run: a Czech text naming the token, and where the token starts.
struct QueryError {
    std::string message;
    std::size_t position = 0; // 1-based, in characters of the query
};

struct QueryItem;

// The details the catalogue keeps of items (a photo's, a video's, a sound's), asked only by the
// terms that test them. Asked from several threads at once.
class ItemDetailsLookup {
  public:
    virtual ~ItemDetailsLookup() = default;
    // The details of the item, when kept and still fitting it; none otherwise.
    virtual const MediaDetails* Find(const QueryItem& item) const = 0;
};

// An item as a term sees it, whichever form holds its texts.
struct QueryItem {
    bool stored = false; // texts in the code page of the data file, else UTF-8
    bool isFile = false;
    std::uint64_t size = 0;
    std::string_view record; // the name of the item's record, UTF-8
    std::array<std::string_view, kTextFieldCount> texts{};

    const ItemDetailsLookup* details = nullptr; // none: no item has details
    std::string_view Text(TextField field) const { return texts[static_cast<std::size_t>(field)]; }
    const MediaDetails* Details() const {
        return details != nullptr ? details->Find(*this) : nullptr;
    }
};

class QueryTerm {
  public:
    virtual ~QueryTerm() = default;

    virtual bool Matches(const QueryItem& item) const = 0;

    // Appends lowered UTF-8 texts that every item this term matches holds in its name or its
    // comment.
    virtual void AddLiterals(std::vector<std::string>& out) const { static_cast<void>(out); }

    // Why matching failed on some item, once it has.
    virtual std::optional<QueryError> MatchFailure() const { return std::nullopt; }
    // Whether the term tests the details of an item, which the search then has to look up.
    virtual bool AsksDetails() const { return false; }
};

} // namespace kartotex
