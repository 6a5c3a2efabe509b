#pragma once
// What the search index names as candidates, set beside the hits the search of the data file
// finds, for the tests of the index and of the changes that make it stale.

#include "core/search/DataFileSearch.h"
#include "core/search/FindQuery.h"
#include "core/searchindex/SearchIndex.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kartotex::test {

// Names and comments with Czech letters, shared pieces and case, as real trees have them.
inline std::vector<CdItem> GeneratedItems(std::mt19937& random, const std::string& place,
                                          std::size_t count) {
    static const std::vector<std::string> words = {
        "Žluťoučký", "kůň",     "ÚPĚL", "ďábelské", "ódy",  "foto", "Dovolená", "IMG_", "mp3",
        "abc",       "Řeřicha", "čaj",  "x",        "song", "SONG", "léto",     "Léto", "zzz"};
    std::vector<CdItem> items{MakeItem(0, place, place, false, "", "", 0)};
    for (std::size_t row = 1; row < count; ++row) {
        std::string name;
        for (std::size_t w = 0, n = 1 + random() % 3; w < n; ++w) {
            name += words[random() % words.size()];
            name += random() % 2 == 0 ? " " : "";
        }
        name += std::to_string(random() % 1000);
        CdItem item = MakeItem(row, name, place, true, "x 0", "4", 10);
        item.comment = random() % 3 == 0 ? words[random() % words.size()] + " komentář" : "";
        items.push_back(item);
    }
    return items;
}

// An item by the 1-based position of its terminator in the data file, with its entry.
using ItemPosition = std::pair<std::uint64_t, std::size_t>;

inline std::vector<CdEntry> ListedEntries(const CataloguePaths& paths) {
    return ReadCdList(paths.listFile).entries;
}

// The items holding every literal in their name or comment, found by the search of the data file.
inline std::set<ItemPosition> TrueHits(const CataloguePaths& paths,
                                       const std::vector<std::string>& literals) {
    std::set<ItemPosition> hits;
    for (std::size_t i = 0; i < literals.size(); ++i) {
        std::set<ItemPosition> these;
        SearchDataFile(paths.dataFile, ListedEntries(paths),
                       ItemMatcher({literals[i], false, true, FindTarget::NamesAndComments}),
                       [&](const StoredHit& hit) {
                           these.emplace(hit.endPosition, hit.entry);
                           return true;
                       });
        if (i == 0) {
            hits = these;
        } else {
            std::set<ItemPosition> both;
            std::set_intersection(hits.begin(), hits.end(), these.begin(), these.end(),
                                  std::inserter(both, both.begin()));
            hits = both;
        }
    }
    return hits;
}

// The candidates the index names for the list file's entries; checks they are in file order and
// each lies between two items' ends.
inline std::optional<std::set<ItemPosition>> Candidates(const CataloguePaths& paths,
                                                        const std::vector<std::string>& literals) {
    const std::optional<std::vector<StoredItemPlace>> found =
        FindIndexCandidates(paths, ListedEntries(paths), literals);
    if (!found) {
        return std::nullopt;
    }
    const std::string data = FileBytes(paths.dataFile);
    std::set<ItemPosition> positions;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const StoredItemPlace& candidate = (*found)[i];
        EXPECT_TRUE(i == 0 || (*found)[i - 1].offset < candidate.offset);
        EXPECT_EQ(data.at(candidate.offset + candidate.length - 1), kItemTerminator);
        EXPECT_TRUE(candidate.offset == 0 || data.at(candidate.offset - 1) == kItemTerminator);
        positions.emplace(candidate.offset + candidate.length, candidate.entry);
    }
    return positions;
}

// Whether every true hit is a candidate.
inline ::testing::AssertionResult CandidatesHoldHits(const CataloguePaths& paths,
                                                     const std::vector<std::string>& literals) {
    const std::optional<std::set<ItemPosition>> candidates = Candidates(paths, literals);
    if (!candidates) {
        return ::testing::AssertionFailure() << "the index could not tell";
    }
    for (const ItemPosition& hit : TrueHits(paths, literals)) {
        if (candidates->count(hit) == 0) {
            return ::testing::AssertionFailure()
                   << "hit at " << hit.first << " of entry " << hit.second << " missed";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace kartotex::test
