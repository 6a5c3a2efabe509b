#pragma once
// A stored record's files for a comparison, read without making the record in memory: a pass
// over its block that decodes only the texts a comparison needs (each file's folder, name and
// modification text) and the fingerprints the companion keeps for them, met with the files in
// the order of their paths.

#include "core/app/CompareFiles.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/TextArena.h"

#include <deque>
#include <memory>
#include <string>

namespace kartotex {

struct StoredFilesToCompare {
    LoadCdResult loaded; // damaged: the sound part's files are there
    // What the files' names and folders lie in.
    std::unique_ptr<const TextArena> names;
    std::unique_ptr<const std::deque<std::string>> folders;
    ComparedFiles files; // in the order of the record's rows, its root left out
};

StoredFilesToCompare ReadStoredFilesToCompare(const CataloguePaths& paths, const CdEntry& entry);

} // namespace kartotex
