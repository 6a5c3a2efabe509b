#pragma once
// `compare A B` for both front ends: each side a stored record (its files and the fingerprints
// kept for them) or a folder on disk (walked, every file read for its fingerprint).

#include "core/app/CompareFiles.h"
#include "core/app/Outcome.h"
#include "core/content/FingerprintFiles.h"
#include "core/store/Catalogue.h"
#include "core/store/Record.h"
#include "core/store/TextArena.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kartotex {

struct CompareSide {
    Outcome outcome;   // not ok: neither a record nor a folder that can be read
    std::string shown; // the record's name, or the folder
    // What the files' names and folders lie in: a folder's record, a stored record's names.
    std::unique_ptr<const Record> record;
    std::unique_ptr<const TextArena> names;
    std::unique_ptr<const std::deque<std::string>> folders;
    ComparedFiles files;
    std::vector<FileProblem> problems; // files of a folder that could not be read
};

// What the user named as one side: a record's name, and the same word as an absolute path.
struct CompareOperand {
    std::string name;
    std::string place;
};

// The stored record of exactly that name, else the folder at `place`, else the record of that
// name ignoring letter case.
CompareSide ReadCompareSide(const CataloguePaths& paths, const CompareOperand& operand,
                            const std::atomic_bool* cancel = nullptr);

// Both sides read at once, B on a thread of its own: reading a large record or walking a folder
// keeps a core busy, and the two do not wait for each other.
std::array<CompareSide, 2> ReadCompareSides(const CataloguePaths& paths,
                                            const std::array<CompareOperand, 2>& operands,
                                            const std::atomic_bool* cancel = nullptr);

} // namespace kartotex
