#pragma once
// `compare A B` for both front ends: each side a stored record (its files and the fingerprints
// kept for them) or a folder on disk (walked, every file read for its fingerprint).

#include "core/app/CompareFiles.h"
#include "core/app/Outcome.h"
#include "core/content/FingerprintFiles.h"
#include "core/store/Catalogue.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace kartotex {

struct CompareSide {
    Outcome outcome;   // not ok: neither a record nor a folder that can be read
    std::string shown; // the record's name, or the folder
    std::vector<ComparedFile> files;
    std::unique_ptr<const std::string> pathText; // the files' paths lie in it
    std::vector<FileProblem> problems;           // files of a folder that could not be read
};

// The stored record of exactly that name, else the folder at `place` (the same word as an
// absolute path), else the record of that name ignoring letter case.
CompareSide ReadCompareSide(const CataloguePaths& paths, const std::string& name,
                            const std::string& place, const std::atomic_bool* cancel = nullptr);

} // namespace kartotex
