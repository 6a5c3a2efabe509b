#pragma once
// A record's extras as columns of the companion database, in one order for every statement.

#include "core/companion/RecordExtras.h"
#include "core/companion/SqliteDatabase.h"

#include <string>

namespace kartotex {

// "label, uuid, ...": the extras' columns.
const std::string& ExtrasColumnList();

// "?N, ?N+1, ...": a placeholder for each column, numbered from `first`.
std::string ExtrasPlaceholders(int first);

// Binds the extras to the placeholders from `first` on.
void BindExtras(SqliteStatement& statement, int first, const RecordExtras& extras);

// The extras of the row the statement stands on, from the column `first` on.
RecordExtras ExtrasFrom(const SqliteStatement& row, int first);

} // namespace kartotex
