/*
 * Rescans a stored record's medium and prepares the result to be saved in place; nothing is
 * written here. It checks that the place is ready and, unless forced, that the volume's UUID
 * matches the record's. It then scans with the given choices and copies the scan's counts.
 * CarryOverEdits carries the user's texts over and yields the row changes, from which the item
 * extras edits are derived. Finally the root comment gets a line for the update. RecordScanChoices
 * picks the scan choices from the companion extras, else from the root comment.
 */
#include "core/app/RecordUpdate.h"

#include "core/app/Messages.h"
#include "core/base/Files.h"

namespace kartotex {
namespace {

// The root's comment after the update: the user's comment (the scan information, or their
// own) keeps every line, and the moment of the update follows on a line of its own.
std::string UpdatedRootComment(std::string_view comment, const ScanMoment& moment) {
    // UpdatedAt builds the line from the update moment's date and time.
    const std::string line = messages::UpdatedAt(moment.date, moment.time);
    // An empty comment or "-" is replaced entirely by the update line. For example, "Backup"
    // becomes "Backup", a line end, then the update line; a comment already ending with a line end
    // gets no second one.
    if (comment.empty() || comment == "-") {
        return line;
    }
    std::string updated(comment);
    if (!updated.ends_with(kLineEnd)) {
        updated += kLineEnd;
    }
    return updated + line;
}

// The UUID of the record's medium, when the companion database knows it.
std::string_view RecordUuid(const std::optional<RecordExtras>& extras) {
    // The view points into `extras`, so it is valid only while the caller's extras live. It is
    // empty when there are none.
    return extras ? std::string_view(extras->medium.uuid) : std::string_view();
}

// Files removed or changed lose their items' extras, moved ones take them along.
ItemExtrasEdits ItemEditsOf(const ItemTable& stored, const ItemTable& fresh,
                            const RecordChanges& changes) {
    ItemExtrasEdits edits;
    // Stored rows are keyed against the stored root and fresh rows against the fresh root, since
    // the two root locations may differ.
    const std::string_view storedRoot = stored[0].location();
    const std::string_view freshRoot = fresh[0].location();
    for (const std::size_t row : changes.removed) {
        // Removed rows index the stored table; changed rows take their path from the fresh table.
        edits.dropped.push_back(ItemExtrasPath(stored[row], storedRoot));
    }
    for (const std::size_t row : changes.changed) {
        edits.dropped.push_back(ItemExtrasPath(fresh[row], freshRoot));
    }
    for (const MovedItem& moved : changes.moved) {
        // Each move maps the old path to the new one, so the extras follow the file.
        edits.moved.emplace_back(ItemExtrasPath(stored[moved.storedRow], storedRoot),
                                 ItemExtrasPath(fresh[moved.freshRow], freshRoot));
    }
    return edits;
}

} // namespace

std::optional<ScanOptions> RecordScanChoices(const Record& stored,
                                             const std::optional<RecordExtras>& extras) {
    // Choices kept in the companion store take precedence over those noted in the root comment.
    if (extras && extras->scanChoices) {
        return extras->scanChoices;
    }
    // An empty record has no root comment to read choices from.
    if (stored.items.ItemCount() == 0) {
        return std::nullopt;
    }
    return ScanChoicesNotedIn(stored.items[0].comment());
}

RecordUpdate UpdateFromMedium(const Record& stored, const std::optional<RecordExtras>& storedExtras,
                              const std::string& name, const std::string& place,
                              ScanOptions choices, const FileTypeTable& fileTypes,
                              const ScanMoment& moment, bool force, const std::atomic_bool* cancel,
                              const FolderCallback& onFolder, const MediumSources& sources) {
    RecordUpdate update;
    if (!IsPlaceReady(place)) {
        update.outcome = Outcome::Failure(messages::kPlaceNotReady);
        return update;
    }
    const std::string_view recordUuid = RecordUuid(storedExtras);
    // The UUID check is skipped when `force` is set or the record has no known UUID. A place whose
    // UUID cannot be read also passes.
    if (!force && !recordUuid.empty()) {
        const MediumIdentity here = ReadMediumIdentity(place, moment.secondsSinceEpoch, sources);
        if (!here.uuid.empty() && here.uuid != recordUuid) {
            update.anotherMedium = true;
            update.placeUuid = here.uuid;
            update.outcome =
                Outcome::Failure(messages::UpdateFromAnotherMedium(here.uuid, recordUuid));
            return update;
        }
    }
    // The choices are kept as given, before the name, info and fingerprints are overridden for
    // this scan.
    update.extras.scanChoices = choices;
    // The root keeps its comment, so the scan makes none.
    choices.name = name;
    choices.info = false;
    // Fingerprints are left to a later run over the files that lack them.
    choices.fingerprints = false;
    ScanResult scanned = RunScanCore(place, choices, fileTypes, moment, cancel, onFolder);
    // Only a cancelled scan ends the update here.
    if (scanned.outcome == ScanOutcome::Cancelled) {
        update.outcome = Outcome::Failure(messages::kStatusScanCancelled, Severity::Information);
        return update;
    }
    update.record = std::move(scanned.record);
    update.changedNames = scanned.changedNames;
    update.unreadableFolders = scanned.unreadableFolders;
    update.unreadableArchives = scanned.unreadableArchives;
    update.unreadableTags = scanned.unreadableTags;
    update.unreadableDetails = scanned.unreadableDetails;
    update.extras.medium = std::move(scanned.medium);
    // CarryOverEdits puts the user's texts onto the fresh rows and returns the removed, changed
    // and moved rows used below.
    update.changes = CarryOverEdits(stored.items, update.record.items);
    update.itemEdits = ItemEditsOf(stored.items, update.record.items, update.changes);
    // Items' extras added with the update come only from the scanned details, with no
    // fingerprints.
    update.itemEdits.added = ExtrasOfRows(update.record.items, {}, scanned.details);
    // The root comment is rewritten only when the stored record had a root row to take it from.
    if (stored.items.ItemCount() > 0) {
        update.record.items.SetComment(0, UpdatedRootComment(stored.items[0].comment(), moment));
    }
    return update;
}

} // namespace kartotex
