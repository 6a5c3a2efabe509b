#pragma once
// Making the catalogue ready when the program starts.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"

namespace kartotex {

// Creates the folder "data" and its two files where they are missing, then, under the
// catalogue lock, finishes or discards a save that a crash interrupted. Fails only when the folder
// cannot be made (the program cannot go on); every other problem, and a finished or discarded save,
// comes back as a successful outcome with a text to tell the user once.
Outcome PrepareCatalogue(const CataloguePaths& paths);

} // namespace kartotex
