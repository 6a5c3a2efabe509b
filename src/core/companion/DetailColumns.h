#pragma once
// The details of a photo, a video or a sound (MediaDetails) as columns of item_extras, in one
// order for every statement.

#include "core/companion/SqliteDatabase.h"
#include "core/filedetails/MediaDetails.h"

#include <optional>
#include <string>

namespace kartotex {

inline constexpr int kDetailColumnCount = 6;

// "taken, camera_make, ...", for a write (which brings the schema up to date first).
const std::string& DetailColumnList();

// The same for a read of `db`, which a reader does not bring up to date: columns its schema has
// not reached yet read as NULL.
std::string DetailColumnsToRead(SqliteDatabase& db);

// "?N, ?N+1, ...": a placeholder for each column, numbered from `first`.
std::string DetailPlaceholders(int first);

// "taken = CASE WHEN ?F THEN excluded.taken ELSE taken END, ...": an upsert takes the details it
// brings when the parameter `flag` is 1 and keeps the row's own otherwise.
std::string DetailUpdates(int flag);

// Binds the details (NULL in every column for none, and for each field not known).
void BindDetails(SqliteStatement& statement, int first, const std::optional<MediaDetails>& details);

// The details of the row the statement stands on, from the column `first` on; none when no
// column holds one.
std::optional<MediaDetails> DetailsFrom(const SqliteStatement& row, int first);

} // namespace kartotex
