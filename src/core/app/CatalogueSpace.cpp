/*
 * Gathers space figures for the whole catalogue or for one named record. The list file is read
 * once, narrowed to the named entry when asked, and the listed records' extras are read in one
 * call. Each record is then loaded alone and handed to the gatherer with its medium's capacity and
 * free space. Trouble with the list or with a load is kept as text while the gathering goes on;
 * only a name that is not found returns at once, with no figures.
 */
#include "core/app/CatalogueSpace.h"

#include "core/app/Messages.h"
#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"

namespace kartotex {

FileTypeTable FileTypesToGroupBy(const std::filesystem::path& file) {
    FileTypeTable table;
    // Only a missing file brings the built-in types; a damaged one keeps whatever rows
    // ReadFileTypes left in the table.
    if (ReadFileTypes(file, table) == StoredFileState::Missing) {
        table.rows = DefaultFileTypes();
    }
    return table;
}

CatalogueSpace GatherCatalogueSpace(const CataloguePaths& paths, const FileTypeTable& fileTypes,
                                    std::optional<std::string_view> only,
                                    const ProgressCallback& progress) {
    CatalogueSpace found;
    const RecordListRead list = ReadRecordList(paths);
    if (!list.problem.empty()) {
        found.problems.push_back(list.problem);
    }
    std::vector<CdEntry> entries = list.entries;
    if (only) {
        // FindCdEntry tells "not found" by an index at or past the end of the list.
        const std::size_t named = FindCdEntry(list.entries, *only);
        if (named >= list.entries.size()) {
            found.problems.push_back(messages::RecordNotFound(*only));
            found.recordFound = false;
            return found;
        }
        entries = {list.entries[named]};
    }
    const std::vector<std::optional<RecordExtras>> extras = ReadListedExtras(paths, entries);
    SpaceStatisticsGatherer gatherer(fileTypes);
    for (std::size_t done = 0; done < entries.size(); ++done) {
        Record record;
        const Outcome loaded = LoadRecord(paths, entries[done], fileTypes, record);
        if (!loaded.message.empty()) {
            found.problems.push_back(loaded.message);
        }
        // A record with no stored extras counts with a default-made MediumIdentity.
        const MediumIdentity medium = extras[done] ? extras[done]->medium : MediumIdentity{};
        gatherer.AddRecord(entries[done].name, record, medium.totalBytes, medium.freeBytes);
        if (progress) {
            // The loop runs only when there are entries, so the division has no zero; with 3
            // records the percentages heard are 33, 66 and 100.
            progress(static_cast<int>((done + 1) * 100 / entries.size()));
        }
    }
    found.statistics = gatherer.Result();
    return found;
}

} // namespace kartotex
