/*
 * Edits an item's display text and its comment, each located by key through the record's item
 * table and reported as found or not. `StoreComment` measures the comment before looking for the
 * row, so a comment that is too long is refused even when the key is unknown.
 */
#include "core/edit/ItemTexts.h"

#include "core/base/Cp1250.h"

namespace kartotex {

bool RenameItem(Record& record, std::string_view key, std::string_view displayText) {
    const auto row = record.items.FindItemRow(key);
    if (!row) {
        return false;
    }
    record.items.SetDisplayText(*row, displayText);
    return true;
}

std::size_t CommentLength(std::string_view comment) {
    // Counted in the code page the data file uses, not in UTF-8 bytes.
    return Cp1250Length(comment);
}

CommentStoreResult StoreComment(Record& record, std::string_view key, std::string_view comment) {
    CommentStoreResult result;
    result.length = CommentLength(comment);
    // The length is that of the comment as given, so an empty comment reports 0 while "-" is
    // stored.
    result.text = comment.empty() ? kNoComment : comment;
    // Exactly 2000 characters is still accepted; 2001 is refused.
    if (result.length > kMaxCommentLength) {
        result.outcome = CommentStore::TooLong;
        return result;
    }
    const auto row = record.items.FindItemRow(key);
    if (!row) {
        result.outcome = CommentStore::NoItem;
        return result;
    }
    record.items.SetComment(*row, result.text);
    result.outcome = CommentStore::Stored;
    return result;
}

std::string CommentTooLongMessage(std::size_t length) {
    return "Komentář je příliš dlouhý... (maximálně 2000 znaků, nyní je " + std::to_string(length) +
           "). ";
}

} // namespace kartotex
