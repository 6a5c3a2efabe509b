#pragma once
// A stored record's medium read again: files whose content no longer has the fingerprint kept
// for it while their size and date stayed (damage on the medium), files changed, missing, new
// or moved since the record was stored.

#include "core/app/Outcome.h"
#include "core/content/FingerprintFiles.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kartotex {

struct MediumCheck {
    // not ok: the place is not ready, the record has no fingerprint at all, or the walk was
    // cancelled
    Outcome outcome;
    std::vector<std::string> contentChanged; // same size and date, other content
    std::vector<std::string> changed;        // other size or date
    std::vector<std::string> missing;
    std::vector<std::string> added;
    std::vector<std::pair<std::string, std::string>> moved;
    std::vector<FileProblem> problems; // files with a fingerprint that could not be read
    std::size_t verified = 0;          // files read whose content matched
    std::size_t unverified = 0;        // files that stayed as they were but have no fingerprint

    bool Differs() const {
        return !contentChanged.empty() || !changed.empty() || !missing.empty() || !added.empty() ||
               !moved.empty() || !problems.empty();
    }
};

// Walks `place` with the record's own scan choices (every file when they are not known) and
// reads every file that kept its path, size and date and has a fingerprint. Paths are under the
// record's root.
MediumCheck VerifyMedium(const CataloguePaths& paths, const CdEntry& entry, const Record& stored,
                         const std::string& place, const std::atomic_bool* cancel = nullptr,
                         const std::function<void(const FingerprintProgress&)>& progress = {});

} // namespace kartotex
