#pragma once
// The companion database's tables, made by numbered steps: a database holds the number of the
// last step it took (SQLite's user_version), and opening it for writing takes the steps it lacks,
// all in one transaction. A later table is a new step at the end; a step is never changed.

#include "core/companion/SqliteDatabase.h"

namespace kartotex {

// The number of the last step this program knows.
int CompanionSchemaVersion();

enum class SchemaState { Current, Unknown /* made by a newer program */, Failed };

// Takes the steps the database lacks. Unknown leaves it untouched.
SchemaState UpgradeSchema(SqliteDatabase& db);

// The step number the database holds, or -1 when it cannot be read.
int SchemaVersionOf(SqliteDatabase& db);

} // namespace kartotex
