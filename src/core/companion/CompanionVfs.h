#pragma once
// The companion database's file layer: SQLite's own for the system, with every write, flush
// and truncation asked of the program's file-change seam first (core/base/FileChanges), so that
// the crash tests end or fail the database's steps as they do the catalogue files'.

namespace kartotex {

// The name of the layer for sqlite3_open_v2, registered on first use.
const char* CompanionVfsName();

} // namespace kartotex
