#pragma once
// Extras in the companion database for tests: labelled media given to the listed records
// through the store's own steps, and the labels read back.

#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kartotex::test {

inline RecordExtras Labelled(const std::string& label) {
    RecordExtras extras;
    extras.medium.label = label;
    extras.medium.uuid = "uuid-" + label;
    return extras;
}

// Gives every listed record the extras labelled with its name, and moves the log into the
// database, so that the database file alone holds them.
inline void GiveEveryRecordExtras(const CataloguePaths& paths) {
    std::vector<ExtrasChange> changes;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        changes.push_back({std::nullopt, entry.name, Labelled(entry.name)});
    }
    const CatalogueLock lock(paths);
    ASSERT_EQ(WritePendingExtras(lock, paths, changes).state, CompanionState::Sound);
    ASSERT_EQ(SettlePendingExtras(lock, paths).state, CompanionState::Sound);
    ASSERT_EQ(PrepareCompanion(lock, paths), CompanionState::Sound);
}

// Record name -> the label of its medium ("" for none).
using ExtrasByName = std::map<std::string, std::string>;

inline ExtrasByName ExtrasOfListed(const CataloguePaths& paths) {
    ExtrasByName extras;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        const std::optional<RecordExtras> read = ReadExtrasOf(paths, entry);
        extras[entry.name] = read ? read->medium.label : "";
    }
    return extras;
}

} // namespace kartotex::test
