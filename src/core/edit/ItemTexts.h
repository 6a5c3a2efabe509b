#pragma once
// The edits of an item's own texts: its display text and its comment.

#include "core/store/Record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kartotex {

inline constexpr std::size_t kMaxCommentLength = 2000;
inline constexpr const char* kNoComment = "-";

// Gives the item of `key` the display text as committed, unchecked. False when no row has the
// key.
bool RenameItem(Record& record, std::string_view key, std::string_view displayText);

// Characters of a comment as the data file stores them, one byte each.
std::size_t CommentLength(std::string_view comment);

enum class CommentStore {
    Stored,
    TooLong, // nothing stored
    NoItem,  // no row has the key: nothing stored
};

struct CommentStoreResult {
    CommentStore outcome = CommentStore::NoItem;
    std::size_t length = 0; // characters of the comment as given
    std::string text;       // what was stored, or would have been: "-" for an empty comment
};

// Stores the comment of the item of `key`: refused when longer than 2000 characters, "-" when
// empty.
CommentStoreResult StoreComment(Record& record, std::string_view key, std::string_view comment);

// "Komentář je příliš dlouhý... (maximálně 2000 znaků, nyní je <length>). "
std::string CommentTooLongMessage(std::size_t length);

} // namespace kartotex
