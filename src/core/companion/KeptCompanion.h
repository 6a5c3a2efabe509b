#pragma once
// The writer's connection to the companion database, kept from one change of the catalogue to
// the next: a change then neither opens the database anew (its schema read, the index of its log
// rebuilt from the whole log) nor compiles its statements again. One connection is kept, for the
// catalogue changed last, and taken again only while the database's files are as it left them.

#include "core/companion/SqliteDatabase.h"
#include "core/store/Catalogue.h"

#include <memory>

namespace kartotex {

// The kept connection to the catalogue's database, or none: none is kept for it, another
// process or program changed, replaced or removed the database's files since (the connection is
// then closed), or this process is not the one that kept it. The caller owns what it takes.
std::unique_ptr<SqliteDatabase> TakeKeptCompanion(const CataloguePaths& paths);

// Keeps a sound connection that wrote the catalogue's database, its files as they are now.
void KeepCompanion(const CataloguePaths& paths, std::unique_ptr<SqliteDatabase> db);

// Lends the kept connection to a reader, as TakeKeptCompanion hands it to a writer; none when
// none is kept for the database as its files are now.
std::unique_ptr<SqliteDatabase> LendKeptCompanion(const CataloguePaths& paths);

// Takes a lent connection back once read. It is kept again only while the database's files are
// still as they were when it was lent, which a reader never changes, and no other was kept since;
// otherwise it is closed.
void ReturnLentCompanion(const CataloguePaths& paths, std::unique_ptr<SqliteDatabase> db);

// Closes the kept connection: for the start-up, which reads the files as the disk holds them, and
// before the database is set aside.
void LetGoOfKeptCompanion();

} // namespace kartotex
