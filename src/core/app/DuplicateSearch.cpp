/*
 * Runs the duplicate search over the whole catalogue. Each listed record is loaded in turn and
 * passed to one DuplicateFinder that gathers the files of all records. When searching by content,
 * the fingerprints the companion keeps for the record's file rows are passed along with it.
 * Problems with the list or with a record are collected as text and do not stop the search.
 */
#include "core/app/DuplicateSearch.h"

#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"

namespace kartotex {
namespace {

// The fingerprint kept for each row's item, where one fits it.
std::vector<std::optional<ContentFingerprint>>
ContentsByRow(const CataloguePaths& paths, const CdEntry& entry, const ItemTable& items) {
    // Holds one slot per item, so any row without a fitting fingerprint stays empty.
    std::vector<std::optional<ContentFingerprint>> contents(items.ItemCount());
    const ItemExtrasByPath kept = ReadItemExtras(paths, entry);
    if (kept.empty()) {
        return contents;
    }
    // Each row's key into the kept extras is built against row 0's location.
    const std::string_view rootLocation = items[0].location();
    for (const std::uint32_t row : FileRows(items)) {
        const auto found = kept.find(ItemExtrasPath(items[row], rootLocation));
        // A kept fingerprint is used only while ExtrasFitItem accepts it for the row's current
        // item.
        if (found != kept.end() && ExtrasFitItem(found->second, items[row])) {
            contents[row] = found->second.content;
        }
    }
    return contents;
}

} // namespace

DuplicatesFound FindDuplicates(const CataloguePaths& paths, DuplicateKey key,
                               const ProgressCallback& progress) {
    DuplicatesFound found;
    const RecordListRead list = ReadRecordList(paths);
    if (!list.problem.empty()) {
        found.problems.push_back(list.problem);
    }
    const FileTypeTable noTypes; // pictures play no part in comparing files
    DuplicateFinder finder(key);
    for (std::size_t done = 0; done < list.entries.size(); ++done) {
        const CdEntry& entry = list.entries[done];
        Record record;
        // A record that fails to load still goes to the finder with whatever LoadRecord left in
        // it; only the message is kept.
        const Outcome loaded = LoadRecord(paths, entry, noTypes, record);
        if (!loaded.message.empty()) {
            found.problems.push_back(loaded.message);
        }
        finder.AddRecord(entry.name, record,
                         key == DuplicateKey::Content
                             ? ContentsByRow(paths, entry, record.items)
                             : std::vector<std::optional<ContentFingerprint>>{});
        // Reports the percent of records done, for example 75 after 3 of 4; the loop runs only on
        // a non-empty list, so the division never divides by zero.
        if (progress) {
            progress(static_cast<int>((done + 1) * 100 / list.entries.size()));
        }
    }
    found.groups = finder.Groups();
    found.withoutFingerprint = finder.FilesWithoutFingerprint();
    return found;
}

} // namespace kartotex
