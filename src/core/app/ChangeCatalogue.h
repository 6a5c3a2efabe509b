#pragma once
// Every change of the catalogue files runs through here: under the catalogue lock, after the
// recovery has finished or discarded a save that a crash or a failure interrupted, so that no
// change starts on a list file and a data file that do not agree.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"

#include <functional>

namespace kartotex {

// Runs `change` holding the lock. Refuses, with nothing written, when another writer keeps the
// lock longer than the paths' `lockWait`, when the lock file cannot be opened, or when the
// leftovers of an interrupted save cannot be cleared. A change that ends on an exception (out of
// memory) fails with its message, its leftovers finished or discarded as after a crash.
Outcome ChangeCatalogue(const CataloguePaths& paths,
                        const std::function<Outcome(const CatalogueLock&)>& change);

} // namespace kartotex
