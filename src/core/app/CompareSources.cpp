/*
 * Reads one side of a comparison. An exact record name wins over a folder, and a ready place is
 * scanned with fingerprints. Otherwise a record is looked up as FindEntryToChange finds it; with
 * no record found, the side is a failure naming neither. A record side comes from
 * ReadStoredFilesToCompare. A folder side builds its files from the scanned record and joins them
 * with the fingerprints by row. ReadCompareSides reads both sides at once.
 */
#include "core/app/CompareSources.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/StoredFilesToCompare.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"
#include "core/store/PathUnderRoot.h"

#include <algorithm>
#include <future>

namespace kartotex {
namespace {

// The record's files without their contents, in the order of its rows (`rows`), each named by
// its folder under the root, which `folders` keeps once for the folder's run of files.
std::vector<ComparedFile> FilesOf(const ItemTable& items, const std::vector<std::uint32_t>& rows,
                                  std::deque<std::string>& folders) {
    // `folders` is a deque so that each folder's text stays where it is as more are added. That
    // keeps valid the views the earlier files hold.
    std::vector<ComparedFile> files;
    files.reserve(rows.size());
    // The first item is taken as the root, and each folder is made relative to its location.
    const std::string_view rootLocation = items[0].location();
    std::string_view location;
    for (const std::uint32_t row : rows) {
        const ItemView item = items[row];
        if (folders.empty() || item.location() != location) {
            location = item.location();
            folders.push_back(FolderUnderRoot(location, rootLocation));
        }
        files.push_back({folders.back(), item.actualName(), item.size(), std::nullopt});
    }
    return files;
}

} // namespace

CompareSide ReadCompareSide(const CataloguePaths& paths, const CompareOperand& operand,
                            const std::atomic_bool* cancel) {
    const std::string& name = operand.name;
    const std::string& place = operand.place;
    CompareSide side;
    auto folders = std::make_unique<std::deque<std::string>>();
    const CdListReadResult list = ReadCurrentCdList(paths);
    const bool exact = std::any_of(list.entries.begin(), list.entries.end(),
                                   [&](const CdEntry& entry) { return entry.name == name; });
    // A record named exactly as the operand is used even when the place could be scanned; the
    // folder is scanned only without such a record.
    const bool folder = !exact && IsPlaceReady(place);
    const std::optional<std::size_t> found =
        folder ? std::nullopt : FindEntryToChange(list.entries, name);
    if (found) {
        const CdEntry& entry = list.entries[*found];
        StoredFilesToCompare stored = ReadStoredFilesToCompare(paths, entry);
        side.outcome = OutcomeOfLoad(stored.loaded);
        side.shown = entry.name;
        side.files = std::move(stored.files);
        side.names = std::move(stored.names);
        side.folders = std::move(stored.folders);
        return side;
    }
    if (!folder) {
        side.outcome = Outcome::Failure(messages::NeitherRecordNorFolder(name));
        return side;
    }
    // Every file is taken, with no info or mp3 reading, and with a fingerprint for each file the
    // scan can read.
    ScanOptions everything;
    everything.filter = {"*"};
    everything.info = false;
    everything.mp3 = false;
    everything.fingerprints = true;
    ScanResult scanned = RunScanCore(place, everything, FileTypeTable{}, {}, cancel);
    if (scanned.outcome == ScanOutcome::Cancelled) {
        // Cancelling is told as an informational failure, not as an error.
        side.outcome = Outcome::Failure(messages::kStatusScanCancelled, Severity::Information);
        return side;
    }
    side.outcome = Outcome::Success();
    side.shown = place;
    // The record and the folders are kept on the heap and owned by the side, so moving the side
    // leaves in place the text the files' views point into.
    auto record = std::make_unique<Record>(std::move(scanned.record));
    const std::vector<std::uint32_t> rows = FileRows(record->items);
    std::vector<ComparedFile> files = FilesOf(record->items, rows, *folders);
    // Fingerprints come indexed by item row; a row the scan could not fingerprint stays empty.
    // Through `rows` they are then set in the files' order.
    std::vector<std::optional<ContentFingerprint>> byRow(record->items.ItemCount());
    for (const RowFingerprint& taken : scanned.fingerprints) {
        byRow[taken.row] = taken.content;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].content = byRow[rows[i]];
    }
    side.files = ComparedFiles(std::move(files));
    side.record = std::move(record);
    side.folders = std::move(folders);
    // Files that got no fingerprint are told as the side's problems.
    side.problems = scanned.unfingerprinted;
    return side;
}

std::array<CompareSide, 2> ReadCompareSides(const CataloguePaths& paths,
                                            const std::array<CompareOperand, 2>& operands,
                                            const std::atomic_bool* cancel) {
    // B is read on a second thread while A is read on this one; both share the same cancel flag.
    std::future<CompareSide> b =
        std::async(std::launch::async, [&] { return ReadCompareSide(paths, operands[1], cancel); });
    CompareSide a = ReadCompareSide(paths, operands[0], cancel);
    // get waits for B, and an exception from B's read is rethrown here.
    return {std::move(a), b.get()};
}

} // namespace kartotex
