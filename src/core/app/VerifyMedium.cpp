/*
 * Checks a stored record against its medium by walking the place again and matching the fresh
 * items to the stored ones through CarryOverEdits. Removed, added, changed and moved rows fill the
 * report's lists, and the fresh rows reported that way are settled. Every other fresh file whose
 * kept extras still fit it and carry a fingerprint is read, and its new fingerprint is compared
 * with the kept one. A cancel during the walk or the reading ends as an informational failure.
 */
#include "core/app/VerifyMedium.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/RecordUpdate.h"
#include "core/companion/CompanionStore.h"
#include "core/edit/CarryOver.h"
#include "core/filetypes/FileTypeTable.h"

#include <algorithm>

namespace kartotex {
namespace {

// Content is read afterwards only for the chosen rows, so the walk gathers neither info nor
// fingerprints. A record without known choices is walked with a filter that takes every name.
ScanOptions ChoicesToVerify(const CataloguePaths& paths, const CdEntry& entry,
                            const Record& stored) {
    std::optional<ScanOptions> choices = RecordScanChoices(stored, ReadExtrasOf(paths, entry));
    if (!choices) {
        choices.emplace();
        choices->filter = {"*"};
    }
    choices->info = false;
    choices->fingerprints = false;
    return *choices;
}

} // namespace

MediumCheck VerifyMedium(const CataloguePaths& paths, const CdEntry& entry, const Record& stored,
                         const std::string& place, const std::atomic_bool* cancel,
                         const std::function<void(const FingerprintProgress&)>& progress) {
    MediumCheck check;
    // Row 0 of each item table is read below as the root, so an empty record stops here.
    if (!IsPlaceReady(place) || stored.items.ItemCount() == 0) {
        check.outcome = Outcome::Failure(messages::kPlaceNotReady);
        return check;
    }
    // Without a single fingerprint nothing could be verified: a walk would end in a match.
    const ItemExtrasByPath kept = ReadItemExtras(paths, entry);
    if (std::none_of(kept.begin(), kept.end(),
                     [](const auto& row) { return row.second.content; })) {
        check.outcome = Outcome::Failure(messages::NothingToVerify(entry.name));
        return check;
    }
    ScanResult scanned =
        RunScanCore(place, ChoicesToVerify(paths, entry, stored), FileTypeTable{}, {}, cancel);
    if (scanned.outcome == ScanOutcome::Cancelled) {
        check.outcome = Outcome::Failure(messages::kStatusScanCancelled, Severity::Information);
        return check;
    }
    const ItemTable& fresh = scanned.record.items;
    // Removed rows index the stored table; added and changed rows, and the fresh side of a moved
    // row, index the fresh one.
    const RecordChanges changes = CarryOverEdits(stored.items, scanned.record.items);
    const std::string_view storedRoot = stored.items[0].location();
    const std::string_view freshRoot = fresh[0].location();
    // Fresh rows already reported are neither read nor counted as unverified.
    std::vector<bool> settled(fresh.ItemCount(), false);
    for (const std::size_t row : changes.removed) {
        if (stored.items[row].isFile()) {
            check.missing.push_back(ItemExtrasPath(stored.items[row], storedRoot));
        }
    }
    for (const std::size_t row : changes.added) {
        settled[row] = true;
        if (fresh[row].isFile()) {
            check.added.push_back(ItemExtrasPath(fresh[row], freshRoot));
        }
    }
    // Changed rows are reported whether file or folder, unlike removed and added ones.
    for (const std::size_t row : changes.changed) {
        settled[row] = true;
        check.changed.push_back(ItemExtrasPath(fresh[row], freshRoot));
    }
    for (const MovedItem& moved : changes.moved) {
        settled[moved.freshRow] = true;
        check.moved.emplace_back(ItemExtrasPath(stored.items[moved.storedRow], storedRoot),
                                 ItemExtrasPath(fresh[moved.freshRow], freshRoot));
    }
    // The files that stayed as they were and have a fingerprint are read.
    std::vector<std::uint32_t> toRead;
    // Indexed by fresh row and filled only for rows put in toRead.
    std::vector<ContentFingerprint> expected(fresh.ItemCount());
    for (const std::uint32_t row : FileRows(fresh)) {
        // A settled row skips the lookup. An unsettled path with no kept extras, no fingerprint,
        // or extras that no longer fit the item counts as unverified.
        const auto found =
            settled[row] ? kept.end() : kept.find(ItemExtrasPath(fresh[row], freshRoot));
        if (found != kept.end() && found->second.content &&
            ExtrasFitItem(found->second, fresh[row])) {
            toRead.push_back(row);
            expected[row] = *found->second.content;
        } else if (!settled[row]) {
            ++check.unverified;
        }
    }
    FingerprintRunResult read = FingerprintFiles(fresh, toRead, place, cancel, {progress, {}});
    if (read.stopped) {
        check.outcome = Outcome::Failure(messages::kStatusScanCancelled, Severity::Information);
        return check;
    }
    // Each fingerprint taken is compared with the one kept for its row.
    for (const RowFingerprint& taken : read.taken) {
        if (taken.content == expected[taken.row]) {
            ++check.verified;
        } else {
            check.contentChanged.push_back(ItemExtrasPath(fresh[taken.row], freshRoot));
        }
    }
    check.problems = std::move(read.problems);
    check.outcome = Outcome::Success();
    return check;
}

} // namespace kartotex
