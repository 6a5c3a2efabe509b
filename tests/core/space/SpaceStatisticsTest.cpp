/*
 * Tests the space accounting built over catalogue records: folder totals in SpaceTree, the figures
 * SpaceStatisticsGatherer collects, how FileGroups sorts names into groups, the DiskUsage folder
 * listing and lookup, and the treemap layout. Most tests build a random Record with RandomRecord
 * and compare the code under test with SumsOverRows, a slow reference that walks each file's chain
 * of parents up to the root. Fixed seeds make std::mt19937_64 produce the same record on every
 * run. The smaller tests use the fixed catalogue from SampleItems and name its rows by index.
 */
#include "core/space/SpaceStatistics.h"
#include "core/browse/ItemPath.h"
#include "core/space/DiskUsage.h"
#include "core/space/SpaceTree.h"
#include "core/space/TreemapLayout.h"
#include "core/store/CdItem.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// A record of `count` items with random folders and files of several types under random
// folders, some placed first among their siblings; a few sizes 0 and a few dates unreadable.
Record RandomRecord(std::size_t count, std::uint64_t seed) {
    // The seed fixes the whole sequence, so the same seed rebuilds the same record and a failure
    // can be replayed.
    std::mt19937_64 random(seed);
    // The empty entry gives files with no extension. The list has to reach every file group,
    // because the statistics test expects each group to hold at least one file.
    const char* const extensions[] = {".mp3", ".avi", ".JPG", ".pdf", ".zip", ".exe", ".xyz", ""};
    Record record;
    // Row 0 is the root folder with an empty parent key. Its index starts the folders list, so any
    // item may be placed under it.
    record.AddItem(MakeItem(0, "/disk/", "/disk/", false, "", "", 0));
    std::vector<std::size_t> folders = {0};
    std::vector<std::string> folderPaths = {"/disk/"};
    for (std::size_t row = 1; row < count; ++row) {
        // Only folders are ever added to the list of parents, so no item is placed under a file.
        const std::size_t parent = folders[random() % folders.size()];
        // folders and folderPaths grow together, so the index of a row in folders is also the
        // index of its path in folderPaths.
        const std::size_t parentIndex =
            std::find(folders.begin(), folders.end(), parent) - folders.begin();
        // About three items in four are files.
        const bool isFile = random() % 4 != 0;
        const std::string name = "n" + std::to_string(row) +
                                 (isFile ? extensions[random() % std::size(extensions)] : "");
        const std::string relationship = random() % 5 == 0 && parent != 0 ? "0" : "4";
        // "0" places the item first beside the one its key names: the parent's child is then a
        // sibling of it, so only the last folder's children may use it safely.
        CdItem item = MakeItem(
            row, name, folderPaths[parentIndex], isFile, ItemKey(parent), "4",
            isFile && random() % 10 != 0 ? static_cast<std::int64_t>(random() % 1'000'000) : 0);
        // With no existing child there is nothing to stand beside, so the item stays an ordinary
        // "4" child of the parent.
        if (relationship == "0" && record.tree.Children(parent).size() > 0) {
            item.parentKey = ItemKey(record.tree.Children(parent).front());
            item.relationship = "0";
        }
        // One date in eight is unreadable. Days stop at 28 so that every month accepts them, and
        // years run from 1990 to 2019.
        item.modified = random() % 8 == 0 ? "?"
                                          : std::to_string(1 + random() % 28) + "." +
                                                std::to_string(1 + random() % 12) + "." +
                                                std::to_string(1990 + random() % 30) + " 10:00:00";
        // Each generated item must be accepted; later code indexes the tree by these row numbers.
        EXPECT_TRUE(record.AddItem(item));
        if (!isFile) {
            folders.push_back(row);
            // A folder's path is its parent's path plus its name and a slash, keeping the "/disk/"
            // form of the root.
            folderPaths.push_back(folderPaths[parentIndex] + name + "/");
        }
    }
    return record;
}

// The bytes and files below each row, summed over the rows' parents without the tree's order.
std::map<std::size_t, std::pair<std::uint64_t, std::uint64_t>> SumsOverRows(const Record& record) {
    // The map holds (bytes, files) per row.
    std::map<std::size_t, std::pair<std::uint64_t, std::uint64_t>> sums;
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        if (!record.items[row].isFile()) {
            // Every folder gets an entry even when it holds no files, so empty folders are
            // compared as zero.
            sums[row];
            continue;
        }
        // The walk starts at the file itself, so a file's entry holds its own size and a count of
        // 1. For example, a 10-byte file in /disk/n1/ adds (10, 1) to itself, to n1 and to row 0.
        for (std::size_t at = row; at != ItemTree::kNone; at = record.tree.Parent(at)) {
            sums[at].first += record.items[row].size();
            sums[at].second += 1;
        }
    }
    return sums;
}

// Files are compared as well as folders, since SumsOverRows gives every row an entry.
TEST(SpaceTreeTest, EveryFolderHoldsTheSumOfTheFilesBelowIt) {
    const Record record = RandomRecord(3000, 11);
    const SpaceTree space(record);
    const auto sums = SumsOverRows(record);
    for (const auto& [row, sum] : sums) {
        EXPECT_EQ(space.BytesOf(row), sum.first) << row;
        EXPECT_EQ(space.FilesOf(row), sum.second) << row;
    }
    // The root's sum covers the whole record.
    EXPECT_EQ(space.TotalBytes(), sums.at(0).first);
}

// A blanked row keeps its node in the tree but must add no bytes, and it must not be listed as a
// child.
TEST(SpaceTreeTest, DeletedItemsHoldNothing) {
    Record record;
    for (const CdItem& item : SampleItems()) {
        record.AddItem(item);
    }
    record.items.BlankRow(2); // song.mp3 deleted, its node still in the tree
    const SpaceTree space(record);
    EXPECT_EQ(space.BytesOf(1), 0u);
    // Only the files that remain are counted in the total.
    EXPECT_EQ(space.TotalBytes(), 904u);
    EXPECT_EQ(space.ChildrenOf(1).size(), 0u);
}

TEST(SpaceStatisticsTest, FiguresAgreeWithSumsOverTheRows) {
    const Record first = RandomRecord(2500, 5);
    const Record second = RandomRecord(1500, 6);
    const FileTypeTable types{DefaultFileTypes()};
    SpaceStatisticsGatherer gatherer(types);
    // Only this record is given a free-space figure, which is why mediaByFree is expected to hold
    // one entry.
    gatherer.AddRecord("první", first, 1'000'000'000, 5000);
    gatherer.AddRecord("druhý", second);
    const SpaceStatistics statistics = gatherer.Result();

    std::array<GroupFigures, kFileGroupCount> groups{};
    std::vector<std::uint64_t> fileSizes;
    std::vector<std::uint64_t> folderSizes;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    FileGroups grouping(types);
    for (const Record* record : {&first, &second}) {
        const auto sums = SumsOverRows(*record);
        // The loop starts at row 1, so the root is not counted as a folder.
        for (std::size_t row = 1; row < record->items.ItemCount(); ++row) {
            const ItemView item = record->items[row];
            if (!item.isFile()) {
                folderSizes.push_back(sums.at(row).first);
                continue;
            }
            // Grouping uses a FileGroups built on the same table the gatherer was given, so the
            // reference and the code under test classify names the same way.
            GroupFigures& group = groups[static_cast<std::size_t>(grouping.Of(item.actualName()))];
            group.files += 1;
            group.bytes += item.size();
            fileSizes.push_back(item.size());
            files += 1;
            bytes += item.size();
        }
    }
    EXPECT_EQ(statistics.files, files);
    EXPECT_EQ(statistics.bytes, bytes);
    EXPECT_EQ(statistics.folders, folderSizes.size());
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        EXPECT_EQ(statistics.groups[i].files, groups[i].files) << FileGroupKey(kFileGroups[i]);
        EXPECT_EQ(statistics.groups[i].bytes, groups[i].bytes) << FileGroupKey(kFileGroups[i]);
        // This keeps the group comparisons from passing on empty groups: the random records must
        // reach every group.
        EXPECT_GT(groups[i].files, 0u) << FileGroupKey(kFileGroups[i]);
    }
    // sizes is taken by value, so each call sorts its own copy.
    const auto expectLargest = [](std::vector<std::uint64_t> sizes,
                                  const std::vector<PlaceInRecord>& listed) {
        // Reverse iterators sort in descending order.
        std::sort(sizes.rbegin(), sizes.rend());
        // The lists are full only because each random record has more files and folders than
        // kLargestListed. Only bytes are compared, because equal sizes could be listed in either
        // order.
        ASSERT_EQ(listed.size(), kLargestListed);
        for (std::size_t i = 0; i < kLargestListed; ++i) {
            EXPECT_EQ(listed[i].bytes, sizes[i]) << i;
        }
    };
    expectLargest(fileSizes, statistics.largestFiles);
    expectLargest(folderSizes, statistics.largestFolders);

    ASSERT_EQ(statistics.records.size(), 2u);
    // Records are listed by bytes, largest first.
    EXPECT_GE(statistics.records[0].bytes, statistics.records[1].bytes);
    ASSERT_EQ(statistics.mediaByFree.size(), 1u);
    EXPECT_EQ(statistics.mediaByFree[0].name, "první");
    EXPECT_EQ(statistics.mediaByFree[0].freeBytes, 5000u);
    ASSERT_TRUE(statistics.oldest && statistics.newest);
    // The unreadable "?" dates must not be picked as the oldest.
    EXPECT_NE(statistics.oldest->modified, "?");
    // rfind at position 0 is a prefix test: the path must begin with the record's root.
    EXPECT_EQ(statistics.oldest->path.rfind("/disk/", 0), 0u);
}

// song.mp3 (row 2) and readme.txt (row 3) now tie at 4096 bytes, and the one met first must be
// listed first.
TEST(SpaceStatisticsTest, LargestFilesNameTheirRecordAndPathAndTiesKeepTheFirstMet) {
    std::vector<CdItem> items = SampleItems();
    items[3].size = 4096; // readme.txt as large as song.mp3
    Record record;
    for (const CdItem& item : items) {
        record.AddItem(item);
    }
    const FileTypeTable types{DefaultFileTypes()};
    SpaceStatisticsGatherer gatherer(types);
    gatherer.AddRecord("Hudba", record);
    const SpaceStatistics statistics = gatherer.Result();
    // The sample holds only two files, so the list is shorter than kLargestListed.
    ASSERT_EQ(statistics.largestFiles.size(), 2u);
    EXPECT_EQ(statistics.largestFiles[0].path, "/cd/A/song.mp3");
    EXPECT_EQ(statistics.largestFiles[0].record, "Hudba");
    EXPECT_EQ(statistics.largestFiles[0].key, ItemKey(2));
    EXPECT_EQ(statistics.largestFiles[1].path, "/cd/readme.txt");
    EXPECT_EQ(statistics.groups[static_cast<std::size_t>(FileGroup::Music)].bytes, 4096u);
    EXPECT_EQ(statistics.groups[static_cast<std::size_t>(FileGroup::Documents)].bytes, 4096u);
}

// "dat" is known only by its table description, which must place it in Music. The description
// added for "mp4" names no group, so Video comes from the extension lists.
TEST(FileGroupsTest, TheTablesDescriptionDecidesBeforeTheListsOfExtensions) {
    FileTypeTable types{DefaultFileTypes()};
    types.rows.push_back({"dat", "Zvukový záznam", 6});
    types.rows.push_back({"mp4", "Něco jiného", 0});
    types.rows.push_back({"iso", "Obraz disku (archiv)", 0});
    FileGroups groups(types);
    // Upper-case "A.MID" checks that extensions are matched regardless of case. "l.", "README" and
    // "pyramid" have no usable extension and fall into Other.
    const std::pair<const char*, FileGroup> cases[] = {
        {"a.mp3", FileGroup::Music},     {"A.MID", FileGroup::Music},
        {"b.dat", FileGroup::Music},     {"c.mpeg", FileGroup::Video},
        {"d.mp4", FileGroup::Video},     {"e.jpeg", FileGroup::Pictures},
        {"f.htm", FileGroup::Documents}, {"g.txt", FileGroup::Documents},
        {"h.iso", FileGroup::Archives},  {"i.7z", FileGroup::Archives},
        {"j.bat", FileGroup::Programs},  {"k.exe", FileGroup::Programs},
        {"README", FileGroup::Other},    {"l.", FileGroup::Other},
        {"m.xyz", FileGroup::Other},     {"pyramid", FileGroup::Other},
    };
    for (const auto& [name, group] : cases) {
        EXPECT_EQ(groups.Of(name), group) << name;
        // Asking a second time checks that a repeated question gets the same answer.
        EXPECT_EQ(groups.Of(name), group) << name << " a second time";
    }
}

TEST(DiskUsageTest, FoldersComeAfterWhatTheyHoldDownToTheDepthAskedFor) {
    const Record record = RandomRecord(2000, 9);
    const SpaceTree space(record);
    const auto sums = SumsOverRows(record);
    // No depth means no limit, and depth 0 lists only the starting folder.
    for (const std::optional<std::size_t> depth :
         {std::optional<std::size_t>(), std::optional<std::size_t>(0),
          std::optional<std::size_t>(2)}) {
        const std::vector<FolderUsage> usages = FolderUsages(space, 0, depth);
        std::size_t folders = 0;
        for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
            std::size_t level = 0;
            // level counts the steps up to the root: the root is 0 and its children are 1.
            for (std::size_t at = row; at != 0; at = record.tree.Parent(at)) {
                ++level;
            }
            // Only folders are listed, and a depth limit drops those deeper than it.
            folders += !record.items[row].isFile() && (!depth || level <= *depth);
        }
        ASSERT_EQ(usages.size(), folders);
        std::map<std::size_t, std::size_t> position;
        for (std::size_t i = 0; i < usages.size(); ++i) {
            EXPECT_EQ(usages[i].bytes, sums.at(usages[i].row).first);
            position[usages[i].row] = i;
        }
        for (const FolderUsage& usage : usages) {
            if (usage.row != 0) {
                // Every folder must come before its parent in the list, so each folder's own lines
                // are printed before its total.
                EXPECT_LT(position.at(usage.row), position.at(record.tree.Parent(usage.row)));
            }
        }
        // The starting folder closes the list.
        EXPECT_EQ(usages.back().row, 0u);
    }
}

TEST(DiskUsageTest, AFolderIsFoundByItsPathInsideTheRecordOrOnTheMedium) {
    Record record;
    for (const CdItem& item : SampleItems()) {
        record.AddItem(item);
    }
    const SpaceTree space(record);
    // A path may be taken relative to the record's root or may begin with the medium's "/cd". A
    // trailing slash is optional. Files and unknown names give no row, and "/cdA" shows that the
    // medium's name must end at a slash.
    const std::pair<const char*, std::optional<std::size_t>> cases[] = {
        {"", 0},      {"/cd/", 0},        {"/cd", 0}, {"A", 1},           {"/A/", 1},
        {"/cd/A", 1}, {"A/song.mp3", {}}, {"B", {}},  {"readme.txt", {}}, {"/cdA", {}},
    };
    for (const auto& [path, row] : cases) {
        EXPECT_EQ(FindFolder(space, path), row) << path;
    }
}

TEST(TreemapLayoutTest, TilesLieInsideTheirFolderAndSiblingsNeverOverlap) {
    const Record record = RandomRecord(4000, 3);
    const SpaceTree space(record);
    const TreemapRect area{0, 0, 1200, 800};
    // header and padding are space inside each folder tile that its children must not take.
    const TreemapOptions options{.maxDepth = 3, .minSide = 4, .header = 14, .padding = 2};
    const std::vector<TreemapTile> tiles = LayOutTreemap(space, 0, area, options);
    ASSERT_GT(tiles.size(), 50u);
    std::map<std::size_t, TreemapRect> placed;
    std::map<std::size_t, std::vector<TreemapRect>> byParent;
    double topLevelArea = 0;
    for (const TreemapTile& tile : tiles) {
        // Only the width is checked against minSide here.
        EXPECT_GE(tile.rect.width, options.minSide);
        EXPECT_LE(tile.depth, options.maxDepth);
        const std::size_t parent = record.tree.Parent(tile.row);
        // A deeper tile's parent must already be in placed; placed.at throws if a child came
        // before its folder.
        const TreemapRect outer = tile.depth == 1 ? area : placed.at(parent); // painted before
        EXPECT_GE(tile.rect.x, outer.x - 1e-6);
        EXPECT_GE(tile.rect.y, outer.y - 1e-6);
        EXPECT_LE(tile.rect.x + tile.rect.width, outer.x + outer.width + 1e-6);
        EXPECT_LE(tile.rect.y + tile.rect.height, outer.y + outer.height + 1e-6);
        for (const TreemapRect& sibling : byParent[parent]) {
            const double width =
                std::min(sibling.x + sibling.width, tile.rect.x + tile.rect.width) -
                std::max(sibling.x, tile.rect.x);
            const double height =
                std::min(sibling.y + sibling.height, tile.rect.y + tile.rect.height) -
                std::max(sibling.y, tile.rect.y);
            // Siblings may share an edge; only an overlap wider and taller than the tolerance
            // fails.
            EXPECT_FALSE(width > 1e-6 && height > 1e-6);
        }
        byParent[parent].push_back(tile.rect);
        placed[tile.row] = tile.rect;
        if (tile.depth == 1) {
            topLevelArea += tile.rect.Area();
            // A top-level tile's share of the area must match its folder's share of the bytes to
            // within 0.01.
            EXPECT_NEAR(tile.rect.Area() / area.Area(),
                        double(space.BytesOf(tile.row)) / double(space.BytesOf(0)), 0.01);
        }
    }
    // The slack factor absorbs rounding in the sum of the areas.
    EXPECT_LE(topLevelArea, area.Area() * 1.000001);
}

} // namespace
} // namespace kartotex
