#pragma once
// The search for files stored more than once in the catalogue, for `kartotex duplicates` and
// the duplicates window: every stored record loaded in turn (one at a time in memory) and its
// files compared with those of all the others.

#include "core/app/RecordLoadSave.h"
#include "core/duplicates/Duplicates.h"

#include <string>
#include <vector>

namespace kartotex {

struct DuplicatesFound {
    std::vector<DuplicateGroup> groups; // the most wasted bytes first
    // What to tell of the list file and of records that did not load whole, in Czech; the
    // groups hold what could be read.
    std::vector<std::string> problems;
    // By content: the files left out for want of a fingerprint.
    std::size_t withoutFingerprint = 0;
};

// `progress` hears the percent of the records read.
DuplicatesFound FindDuplicates(const CataloguePaths& paths, DuplicateKey key,
                               const ProgressCallback& progress = {});

} // namespace kartotex
