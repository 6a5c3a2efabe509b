#pragma once
// A record's extras as columns of the companion database, in one order for every statement.

#include "core/companion/RecordExtras.h"
#include "core/companion/SqliteDatabase.h"

#include <string>

namespace kartotex {

// "label, uuid, ...": the extras' columns, for a write (which brings the schema up to date first).
const std::string& ExtrasColumnList();

// The same for a read of `db`, which a reader does not bring up to date: a column that its
// schema has not reached yet reads as NULL.
std::string ExtrasColumnsToRead(SqliteDatabase& db);

// "?N, ?N+1, ...": a placeholder for each column, numbered from `first`.
std::string ExtrasPlaceholders(int first);

// Binds the extras to the placeholders from `first` on.
void BindExtras(SqliteStatement& statement, int first, const RecordExtras& extras);

// The extras of the row the statement stands on, from the column `first` on.
RecordExtras ExtrasFrom(const SqliteStatement& row, int first);

} // namespace kartotex
