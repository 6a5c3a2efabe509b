#include "core/app/DuplicateSearch.h"

#include "core/filetypes/FileTypeTable.h"

namespace kartotex {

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
        const Outcome loaded = LoadRecord(paths, entry, noTypes, record);
        if (!loaded.message.empty()) {
            found.problems.push_back(loaded.message);
        }
        finder.AddRecord(entry.name, record);
        if (progress) {
            progress(static_cast<int>((done + 1) * 100 / list.entries.size()));
        }
    }
    found.groups = finder.Groups();
    return found;
}

} // namespace kartotex
