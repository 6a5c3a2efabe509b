#pragma once
// Making the catalogue ready when the program starts.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"

namespace kartotex {

// Creates the folder "data" and its two files where they are missing, then, under the
// catalogue lock, finishes or discards a save that a crash interrupted and settles the extras it
// left pending. Fails only when the folder cannot be made (the program cannot go on); every other
// problem (a companion database that cannot be used among them), and a finished or discarded
// save, comes back as a successful outcome with a text to tell the user once.
Outcome PrepareCatalogue(const CataloguePaths& paths);

} // namespace kartotex
