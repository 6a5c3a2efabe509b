#pragma once
// What a user does with a whole stored record besides saving it: delete it, or give it a new
// name. The window and the command line both go through these, so a rule and its refusal exist
// once.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"

#include <string>

namespace kartotex {

// Deletes the stored record named `name` (matched exactly, else ignoring letter case, once)
// from both catalogue files. A change that is in effect but not finished on disk (the list file
// still to be replaced, or not confirmed on disk) succeeds with a warning.
Outcome DeleteRecord(const CataloguePaths& paths, const std::string& name);

// Gives the stored record named `name` the name `newName`; only its own entry changes. Refuses
// an empty name, a line break, the same name ignoring letter case and a name in use.
Outcome RenameRecord(const CataloguePaths& paths, const std::string& name,
                     const std::string& newName);

} // namespace kartotex
