/*
 * Reads content fingerprints for a stored record's files from its medium mounted now, and keeps
 * them in the companion store. RowsWithoutFingerprint sets aside files whose kept extras already
 * hold a content fingerprint that fits the item. FingerprintRecord also sets aside files whose
 * size on disk differs from the listed size, then hands the rest to FingerprintFiles. Each batch
 * FingerprintFiles returns is written through ChangeCatalogue to the entry as the list names it at
 * that moment, and run.taken counts only batches that were written. FingerprintUpdatedRecord looks
 * the entry up by name first, then does the same.
 */
#include "core/app/RecordFingerprints.h"

#include "core/app/ChangeCatalogue.h"
#include "core/app/CompanionSteps.h"
#include "core/app/Messages.h"
#include "core/companion/CompanionStore.h"
#include "core/scan/ScanRun.h"

#include <sys/stat.h>

#include <algorithm>

namespace kartotex {

std::vector<std::uint32_t> RowsWithoutFingerprint(const CataloguePaths& paths, const CdEntry& entry,
                                                  const Record& record) {
    const ItemExtrasByPath known = ReadItemExtras(paths, entry);
    std::vector<std::uint32_t> rows = FileRows(record.items);
    // Nothing is kept for this record, so every file row is returned as it is.
    if (known.empty()) {
        return rows;
    }
    // Kept extras are keyed by the item's path relative to the root's location, as ItemExtrasPath
    // builds it.
    const std::string_view rootLocation = record.items[0].location();
    std::erase_if(rows, [&](std::uint32_t row) {
        const ItemView item = record.items[row];
        const auto found = known.find(ItemExtrasPath(item, rootLocation));
        // A row is removed only when its path has extras, those extras hold a content fingerprint,
        // and ExtrasFitItem still accepts them for the item.
        return found != known.end() && found->second.content && ExtrasFitItem(found->second, item);
    });
    return rows;
}

RecordFingerprinting
FingerprintRecord(const CataloguePaths& paths, const CdEntry& entry, const Record& record,
                  const std::string& place, const std::atomic_bool* cancel,
                  const std::function<void(const FingerprintProgress&)>& progress) {
    RecordFingerprinting run;
    if (!IsPlaceReady(place) || record.items.ItemCount() == 0) {
        run.outcome = Outcome::Failure(messages::kPlaceNotReady);
        return run;
    }
    std::vector<std::uint32_t> rows = RowsWithoutFingerprint(paths, entry, record);
    // Counted as a difference: for example, 10 file rows with 7 left to read gives alreadyKnown 3.
    run.alreadyKnown = FileRows(record.items).size() - rows.size();
    // A file rewritten since the record was stored would give its item the fingerprint of
    // content the record never listed.
    std::vector<FileProblem> rewritten;
    std::erase_if(rows, [&](std::uint32_t row) {
        std::string path = FileUnderPlace(record.items, row, place);
        struct stat status {};
        // lstat does not follow links, so a link is never a regular file here and stays to be
        // read. A path that cannot be stat'ed also stays, for FingerprintFiles to report. Only a
        // regular file whose size differs is set aside: for example, 4096 bytes listed and 5000
        // now.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            static_cast<std::uint64_t>(status.st_size) == record.items[row].size()) {
            return false;
        }
        rewritten.push_back({row, std::move(path), FileReadState::ChangedSinceListed, 0});
        return true;
    });
    bool kept = true;
    // Each batch is written under the lock, to the record as the list names it then.
    const auto keep = [&](std::vector<RowFingerprint>&& taken) {
        const std::vector<ItemExtras> extras = ExtrasOfRows(record.items, taken);
        const Outcome written = ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
            // The entry is looked up again by name inside the lock, so the extras go to the entry
            // the list holds at the time of the write. A record gone by then makes the batch fail.
            const std::optional<CdEntry> now = EntryToChange(paths, entry.name);
            if (!now || WriteItemExtras(lock, paths, *now, extras).failed) {
                return Outcome::Failure(messages::kFingerprintsNotKept);
            }
            return Outcome::Success();
        });
        // Once a batch fails, kept stays false for the rest of the run. The returned value tells
        // FingerprintFiles whether this batch was kept.
        kept = written.ok;
        run.taken += kept ? taken.size() : 0;
        return kept;
    };
    FingerprintRunResult read =
        FingerprintFiles(record.items, rows, place, cancel, {progress, keep});
    run.bytesRead = read.bytesRead;
    run.problems = std::move(read.problems);
    // Problems found before reading and those found while reading are merged, then sorted by row
    // so they come in item order.
    run.problems.insert(run.problems.end(), rewritten.begin(), rewritten.end());
    std::sort(run.problems.begin(), run.problems.end(),
              [](const FileProblem& a, const FileProblem& b) { return a.row < b.row; });
    // A run is reported as stopped only when every batch was kept, so a failure to keep shows as a
    // failure rather than a cancellation.
    run.stopped = read.stopped && kept;
    run.outcome = kept ? Outcome::Success() : Outcome::Failure(messages::kFingerprintsNotKept);
    return run;
}

RecordFingerprinting
FingerprintUpdatedRecord(const CataloguePaths& paths, const std::string& name, const Record& record,
                         const std::string& place, const std::atomic_bool* cancel,
                         const std::function<void(const FingerprintProgress&)>& progress) {
    // A name no longer in the catalogue gives the not-kept failure, with every count left at zero.
    const std::optional<CdEntry> entry = EntryToChange(paths, name);
    if (!entry) {
        RecordFingerprinting run;
        run.outcome = Outcome::Failure(messages::kFingerprintsNotKept);
        return run;
    }
    return FingerprintRecord(paths, *entry, record, place, cancel, progress);
}

} // namespace kartotex
