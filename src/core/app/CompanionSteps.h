#pragma once
// The companion database's part in a change of the catalogue: the extras of the new state
// written as pending before the catalogue files change, and settled after, under the same lock.

#include "core/app/Outcome.h"
#include "core/companion/CompanionStore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

// Runs `change` between the two companion steps, on one connection to the database. Every change
// of the catalogue files runs through here, even one that brings no extras: its first step
// settles what an interrupted change left pending before the files change. A change that succeeds
// while a step of the companion failed succeeds with a warning; a companion that cannot be used at
// all (damaged, read-only, locked) is told at start-up instead, and its changes go on without
// extras.
// The companion's steps run on another thread: the pending rows are written while `change`
// writes its copies, and the settling is read while `change` flushes what it put in place.
// `change` hands the store's writer the CommitSteps it is given, which wait for the first and
// start the second.
Outcome ChangeWithExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                         const std::vector<ExtrasChange>& changes,
                         const std::function<Outcome(const CommitSteps&)>& change);

// The entry a change of the record named `name` rewrites, as the list is now.
std::optional<CdEntry> EntryToChange(const CataloguePaths& paths, const std::string& name);

// What to tell of a companion in that state at start-up; null for none.
const char* CompanionProblem(CompanionState state);

} // namespace kartotex
