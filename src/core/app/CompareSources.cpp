#include "core/app/CompareSources.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"
#include "core/store/PathUnderRoot.h"

#include <algorithm>
#include <future>
#include <memory>

namespace kartotex {
namespace {

// The side's files with their paths under the root, laid in one block of text that the side
// keeps; `contentOf(row, path)` tells the fingerprint of each.
template <typename ContentOf>
void TakeFiles(const ItemTable& items, const ContentOf& contentOf, CompareSide& side) {
    const std::vector<std::uint32_t> rows = FileRows(items);
    const std::string_view rootLocation = items[0].location();
    auto text = std::make_unique<std::string>();
    std::vector<std::size_t> ends;
    ends.reserve(rows.size());
    std::string_view location;
    std::string folder;
    for (const std::uint32_t row : rows) {
        const ItemView item = items[row];
        // A folder's files follow one another: its path under the root is built once.
        if (ends.empty() || item.location() != location) {
            location = item.location();
            folder = FolderUnderRoot(location, rootLocation);
        }
        AppendPathUnderRoot(*text, folder, item.actualName());
        ends.push_back(text->size());
    }
    side.files.reserve(rows.size());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view path = std::string_view(*text).substr(begin, ends[i] - begin);
        begin = ends[i];
        side.files.push_back({path, items[rows[i]].size(), contentOf(rows[i], path)});
    }
    side.pathText = std::move(text);
}

} // namespace

CompareSide ReadCompareSide(const CataloguePaths& paths, const CompareOperand& operand,
                            const std::atomic_bool* cancel) {
    const std::string& name = operand.name;
    const std::string& place = operand.place;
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
            const KeptContents kept = ReadKeptContents(paths, entry);
            TakeFiles(
                record.items,
                [&](std::uint32_t row, std::string_view path) {
                    return kept.ContentOf(path, record.items[row]);
                },
                side);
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
    std::vector<std::optional<ContentFingerprint>> byRow(scanned.record.items.ItemCount());
    for (const RowFingerprint& taken : scanned.fingerprints) {
        byRow[taken.row] = taken.content;
    }
    TakeFiles(
        scanned.record.items,
        [&](std::uint32_t row, std::string_view /*path*/) { return byRow[row]; }, side);
    side.problems = scanned.unfingerprinted;
    return side;
}

std::array<CompareSide, 2> ReadCompareSides(const CataloguePaths& paths,
                                            const std::array<CompareOperand, 2>& operands,
                                            const std::atomic_bool* cancel) {
    std::future<CompareSide> b =
        std::async(std::launch::async, [&] { return ReadCompareSide(paths, operands[1], cancel); });
    CompareSide a = ReadCompareSide(paths, operands[0], cancel);
    return {std::move(a), b.get()};
}

} // namespace kartotex
