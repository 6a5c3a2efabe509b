#include "core/app/CompareSources.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"

#include <algorithm>

namespace kartotex {
namespace {

std::vector<ComparedFile> FilesOf(const ItemTable& items, const ItemExtrasByPath& extras) {
    std::vector<ComparedFile> files;
    const std::string_view rootLocation = items[0].location();
    for (const std::uint32_t row : FileRows(items)) {
        const ItemView item = items[row];
        ComparedFile& file = files.emplace_back(
            ComparedFile{ItemExtrasPath(item, rootLocation), item.size(), std::nullopt});
        const auto found = extras.find(file.path);
        if (found != extras.end() && ExtrasFitItem(found->second, item)) {
            file.content = found->second.content;
        }
    }
    return files;
}

std::vector<ComparedFile> FilesOf(const ItemTable& items, const std::vector<RowFingerprint>& read) {
    std::vector<std::optional<ContentFingerprint>> byRow(items.ItemCount());
    for (const RowFingerprint& taken : read) {
        byRow[taken.row] = taken.content;
    }
    std::vector<ComparedFile> files;
    const std::string_view rootLocation = items[0].location();
    for (const std::uint32_t row : FileRows(items)) {
        const ItemView item = items[row];
        files.push_back({ItemExtrasPath(item, rootLocation), item.size(), byRow[row]});
    }
    return files;
}

} // namespace

CompareSide ReadCompareSide(const CataloguePaths& paths, const std::string& name,
                            const std::string& place, const std::atomic_bool* cancel) {
    CompareSide side;
    const CdListReadResult list = ReadCurrentCdList(paths);
    const bool exact = std::any_of(list.entries.begin(), list.entries.end(),
                                   [&](const CdEntry& entry) { return entry.name == name; });
    const bool folder = !exact && IsPlaceReady(place);
    const std::optional<std::size_t> found =
        folder ? std::nullopt : FindEntryToChange(list.entries, name);
    if (found) {
        const CdEntry& entry = list.entries[*found];
        Record record;
        side.outcome = LoadRecord(paths, entry, FileTypeTable{}, record);
        side.shown = entry.name;
        if (record.items.ItemCount() > 0) {
            side.files = FilesOf(record.items, ReadItemExtras(paths, entry));
        }
        return side;
    }
    if (!folder) {
        side.outcome = Outcome::Failure(messages::NeitherRecordNorFolder(name));
        return side;
    }
    ScanOptions everything;
    everything.filter = {"*"};
    everything.info = false;
    everything.mp3 = false;
    everything.fingerprints = true;
    const ScanResult scanned = RunScanCore(place, everything, FileTypeTable{}, {}, cancel);
    if (scanned.outcome == ScanOutcome::Cancelled) {
        side.outcome = Outcome::Failure(messages::kStatusScanCancelled, Severity::Information);
        return side;
    }
    side.outcome = Outcome::Success();
    side.shown = place;
    side.files = FilesOf(scanned.record.items, scanned.fingerprints);
    side.problems = scanned.unfingerprinted;
    return side;
}

} // namespace kartotex
