#pragma once
// Gives a stored record extras in the companion database, as a change of the catalogue does:
// written pending under the lock, then settled against the list.

#include "core/companion/CompanionStore.h"
#include "core/store/CatalogueLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kartotex::test {

inline void AttachExtras(const std::filesystem::path& dataHome, const std::string& recordName,
                         const RecordExtras& extras) {
    const CataloguePaths paths = CataloguePathsIn(dataHome);
    const CatalogueLock lock(paths);
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(WritePendingExtras(lock, paths, {{std::nullopt, recordName, extras}}).state,
              CompanionState::Sound);
    ASSERT_EQ(SettlePendingExtras(lock, paths).state, CompanionState::Sound);
}

} // namespace kartotex::test
