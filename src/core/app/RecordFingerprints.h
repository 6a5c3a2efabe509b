#pragma once
// Fingerprints of a stored record's files read from its medium mounted now: only the files
// without a fingerprint that still fits them are read, and what is read is kept in batches as
// it goes, so an interrupted run loses little and the next one reads only what is missing.

#include "core/app/Outcome.h"
#include "core/content/FingerprintFiles.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kartotex {

struct RecordFingerprinting {
    Outcome outcome;              // not ok: the place is not ready, or nothing could be kept
    std::size_t alreadyKnown = 0; // files not read, their fingerprints fitting
    std::size_t taken = 0;        // files read and kept
    std::uint64_t bytesRead = 0;
    std::vector<FileProblem> problems; // files not read or changed while read
    bool stopped = false;              // cancelled
};

// The rows of the record's live files without a fingerprint that fits them.
std::vector<std::uint32_t> RowsWithoutFingerprint(const CataloguePaths& paths, const CdEntry& entry,
                                                  const Record& record);

// Reads the files of the stored record `entry` (loaded as `record`) that lack a fingerprint
// under `place`, the folder its medium's root is mounted at now, and keeps the fingerprints.
RecordFingerprinting
FingerprintRecord(const CataloguePaths& paths, const CdEntry& entry, const Record& record,
                  const std::string& place, const std::atomic_bool* cancel = nullptr,
                  const std::function<void(const FingerprintProgress&)>& progress = {});

// After an update of the record named `name` stored as `record` with the fingerprints choice:
// reads the fingerprints its files lack, those new or changed, under `place`.
RecordFingerprinting
FingerprintUpdatedRecord(const CataloguePaths& paths, const std::string& name, const Record& record,
                         const std::string& place, const std::atomic_bool* cancel = nullptr,
                         const std::function<void(const FingerprintProgress&)>& progress = {});

} // namespace kartotex
