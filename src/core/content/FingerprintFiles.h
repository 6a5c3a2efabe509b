#pragma once
// Reading the files of a record for their fingerprints: each file found under the place its
// medium is mounted at now by its path under the record's root, read whole in turn, what was
// read told as it goes and handed on in batches, so that a long run keeps what it finished.

#include "core/content/ContentFingerprint.h"
#include "core/store/ItemTable.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kartotex {

struct RowFingerprint {
    std::uint32_t row = 0;
    ContentFingerprint content;
};

struct FileProblem {
    std::uint32_t row = 0;
    std::string path; // on the disk
    FileReadState state = FileReadState::Unreadable;
    int error = 0;
};

struct FingerprintProgress {
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0; // the stored sizes of the files to read
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::chrono::steady_clock::duration elapsed{};
};

struct FingerprintCallbacks {
    // Told after each piece read, at most every ~100 ms.
    std::function<void(const FingerprintProgress&)> progress;
    // Handed the fingerprints taken since the last batch (every few seconds of reading and at
    // the end); false stops the run, as a cancel does.
    std::function<bool(std::vector<RowFingerprint>&&)> batch;
};

struct FingerprintRunResult {
    std::vector<RowFingerprint> taken; // those not handed to a batch
    std::vector<FileProblem> problems; // files not read or changed while read, in row order
    std::uint64_t bytesRead = 0;
    bool stopped = false; // cancelled, or a batch refused
};

// The file of the row on the disk: `place` and the row's path under the root.
std::string FileUnderPlace(const ItemTable& items, std::size_t row, const std::string& place);

// The live files among `rows`, read one after another.
FingerprintRunResult FingerprintFiles(const ItemTable& items,
                                      const std::vector<std::uint32_t>& rows,
                                      const std::string& place,
                                      const std::atomic_bool* cancel = nullptr,
                                      const FingerprintCallbacks& callbacks = {});

// Every live file of the record.
std::vector<std::uint32_t> FileRows(const ItemTable& items);

} // namespace kartotex
