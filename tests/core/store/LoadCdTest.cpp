/*
 * Tests that LoadCd reads one record's block out of a data file into a Record's item table and
 * tree, and that ReadCdItems hands over the same items through a callback. A CdEntry gives the
 * block's place as a 1-based position, a length and an item count. LoadBlock writes bytes around
 * the block into a temporary file and collects every progress percent. LoadedAsStored checks that
 * each row writes back as its item. ReadBlockItems and LoadedItems reduce both readers' output to
 * ItemSeen values so the two can be compared directly.
 */
#include "core/store/LoadCd.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CdItemFormat.h"
#include "core/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kartotex {
namespace {

using namespace std::string_literals;

// One type row, "mp3" with picture 6; ReadsItemsWithTheirPicturesAndTree expects song.mp3 to show
// picture 6 and the extensionless "readme" to get kUnknownFileImage.
FileTypeTable MusicTypes() {
    FileTypeTable types;
    types.rows.push_back({"mp3", "Zvuková nahrávka", 6});
    return types;
}

// What one load leaves behind: the filled record, the result with its damage flag, and every
// percent the progress callback reported, in call order.
struct Loaded {
    Record record;
    LoadCdResult result;
    std::vector<int> progress;
};

// Writes `before`, the block and `after` into a data file and loads the block with `entry`
// (position and length default to the block's place).
Loaded LoadBlock(const std::string& block, std::int64_t itemCount, const std::string& before = "",
                 const std::string& after = "", std::optional<CdEntry> entry = std::nullopt) {
    test::TempFolder folder;
    const auto file = folder.path() / "cddata.idx";
    test::WriteFile(file, before + block + after);
    // Position counts from 1, so with before = "xyz" the block starts at byte offset 3 and the
    // stated position is 4; the length is the block's and the count the caller's.
    const CdEntry stated =
        entry.value_or(CdEntry{"Hudba", static_cast<std::int64_t>(before.size() + 1),
                               static_cast<std::int64_t>(block.size()), itemCount});
    Loaded loaded;
    // Each progress call appends its percent, so a test can check both how many reports there were
    // and their values.
    loaded.result = LoadCd(file, stated, MusicTypes(), loaded.record,
                           [&](int percent) { loaded.progress.push_back(percent); });
    return loaded;
}

// A root, one folder and two files in it; readme carries a comment and a year so that texts beyond
// the name are read back too.
std::vector<CdItem> MusicRecord() {
    std::vector<CdItem> items = {
        test::RootItem("D:\\"),
        test::ChildItem(1, 0, "Hudba", "D:\\", false),
        test::ChildItem(2, 1, "song.mp3", "D:\\Hudba\\", true, 4096),
        test::ChildItem(3, 1, "readme", "D:\\Hudba\\", true, 10),
    };
    items[3].comment = "Přečti mě";
    items[3].mp3.Year = "1999";
    return items;
}

// The block sits between "xyz" and "abc", so a load that read past its position or length would
// pick up foreign bytes and report damage.
TEST(LoadCd, OneItemRecordIsReadByteByByte) {
    const Loaded loaded = LoadBlock(BlockOf({test::RootItem("D:\\")}), 1, "xyz", "abc");
    EXPECT_FALSE(loaded.result.damaged);
    ASSERT_EQ(loaded.record.items.ItemCount(), 1u);
    EXPECT_EQ(loaded.record.items.LiveItemCount(), 1u);
    // The root row is the only node at the top of the tree, under kNone.
    EXPECT_EQ(loaded.record.tree.Children(ItemTree::kNone), std::vector<std::uint32_t>{0});
    EXPECT_EQ(loaded.record.items[0].image(), kRecordRootImage);
    EXPECT_EQ(loaded.record.items[0].selectedImage(), kRecordRootImage);
    EXPECT_EQ(loaded.record.items[0].actualName(), "D:\\");
    // Only the last single byte completes the item.
    EXPECT_EQ(loaded.progress, std::vector<int>{100});
}

TEST(LoadCd, ReadsItemsWithTheirPicturesAndTree) {
    const Loaded loaded = LoadBlock(BlockOf(MusicRecord()), 4);
    EXPECT_FALSE(loaded.result.damaged);
    const ItemTable& items = loaded.record.items;
    ASSERT_EQ(items.ItemCount(), 4u);
    EXPECT_EQ(items.LiveItemCount(), 4u);
    EXPECT_EQ(items[1].image(), kClosedFolderImage);
    EXPECT_EQ(items[1].selectedImage(), kOpenFolderImage);
    // Picture 6 comes from the mp3 row of MusicTypes, and song.mp3 shows it both plain and
    // selected.
    EXPECT_EQ(items[2].image(), 6);
    EXPECT_EQ(items[2].selectedImage(), 6);
    EXPECT_EQ(items[3].image(), kUnknownFileImage);
    EXPECT_EQ(items[3].comment(), "Přečti mě");
    EXPECT_EQ(items[3].mp3().Year, "1999");
    EXPECT_EQ(items[2].size(), 4096);
    EXPECT_EQ(loaded.record.tree.Children(1), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(loaded.record.tree.NodeCount(), 4u);
    // The table's stored length equals the bytes of the block, so the loaded rows account for
    // every byte written.
    EXPECT_EQ(items.CdDataLength(), static_cast<std::int64_t>(BlockOf(MusicRecord()).size()));
}

// Each report is the share read so far rounded down: 53,000 of 64,000 is 82.8 and is reported as
// 82, and 63,000 gives 98.4, reported as 98. The last 500 single bytes report once per item they
// complete, four times 99 and then 100 at 64,000.
TEST(LoadCd, ReadsInPiecesOfTheStatedSizes) {
    // 640 items of exactly 100 bytes: 64,000 bytes go as 32,000 + 16,000 + 5,000 + 5,000 +
    // 5,000 + 500 and 500 single bytes, and every piece completes an item.
    std::vector<CdItem> items = {test::RootItem("R")};
    for (std::size_t row = 1; row < 640; ++row) {
        items.push_back(test::ChildItem(row, 0, "f", "R", false));
    }
    // Clearing the comment first makes ItemDataLength the item's size without it; padding with
    // one-byte 'c' characters then brings each item to exactly 100 bytes, which the next assertion
    // confirms.
    for (CdItem& item : items) {
        item.comment.clear();
        item.comment.resize(100 - ItemDataLength(item), 'c');
    }
    const std::string block = BlockOf(items);
    ASSERT_EQ(block.size(), 64000u);
    const Loaded loaded = LoadBlock(block, 640);
    EXPECT_FALSE(loaded.result.damaged);
    EXPECT_EQ(loaded.record.items.ItemCount(), 640u);
    EXPECT_EQ(loaded.progress, (std::vector<int>{50, 75, 82, 90, 98, 99, 99, 99, 99, 99, 100}));
}

// Loads the items' block, soundly, each row written back exactly as its item.
Loaded LoadedAsStored(const std::vector<CdItem>& items) {
    Loaded loaded = LoadBlock(BlockOf(items), static_cast<std::int64_t>(items.size()));
    EXPECT_FALSE(loaded.result.damaged);
    EXPECT_EQ(loaded.record.items.ItemCount(), items.size());
    // The bound takes the smaller count so the loop stays in range when the load made too few or
    // too many rows; the count mismatch is already reported above.
    for (std::size_t row = 0; row < std::min(items.size(), loaded.record.items.ItemCount());
         ++row) {
        std::string read;
        WriteCdItem(read, loaded.record.items[row]);
        if (read != BlockOf({items[row]})) {
            // Stopping at the first row that differs keeps one misread from flooding the output
            // with a failure for every later row.
            ADD_FAILURE() << "row " << row << " reads back as " << read;
            break;
        }
    }
    return loaded;
}

// Neighbours that share some fields and not others, over several batches of the reader: every
// row reads back with exactly its own texts.
TEST(LoadCd, FieldsSharedWithTheItemBeforeReadBackAsStored) {
    // Neighbours share the location in runs of 7 (row / 7), the created time in runs of 4 and the
    // comment in runs of 5, with every third comment empty. Every eleventh row has its own display
    // text, and rows with row % 5 below 2 carry MP3 tags. Spread over 9000 items, the sharing
    // crosses several reader batches.
    std::vector<CdItem> items = {test::RootItem("D:\\")};
    for (std::size_t row = 1; row < 9000; ++row) {
        CdItem item = test::ChildItem(row, 0, "píseň " + std::to_string(row) + ".mp3",
                                      "D:\\Složka " + std::to_string(row / 7) + "\\", true, row);
        item.comment = row % 3 == 0 ? "" : "Přečti mě " + std::to_string(row / 5);
        item.created = "1.2.2003 " + std::to_string(row / 4 % 24) + ":00:00";
        item.displayText = row % 11 == 0 ? "jiný text" : item.actualName;
        if (row % 5 < 2) {
            item.mp3.Artist = "Žlutý kůň";
            item.mp3.Title = row % 5 == 0 ? "Píseň" : "";
            item.mp3.Year = "1999";
        }
        items.push_back(item);
    }
    const Loaded loaded = LoadedAsStored(items);
    // Rows 7 to 13 are exactly those with row / 7 == 1, so the folder's rows come out in file
    // order.
    EXPECT_EQ(loaded.record.items.RowsAt("D:\\Složka 1\\"),
              (std::vector<std::uint32_t>{7, 8, 9, 10, 11, 12, 13}));
}

// Items longer than a read make the reader's buffer grow under the fields it compares the next
// item with: they still read back as stored.
TEST(LoadCd, ItemsLongerThanAReadShareFieldsAsStored) {
    std::vector<CdItem> items = {test::RootItem("D:\\")};
    for (std::size_t row = 1; row < 40; ++row) {
        CdItem item =
            test::ChildItem(row, 0, "kůň " + std::to_string(row), "D:\\Dlouhé\\", true, row);
        // Rows 5, 15, 25 and 35 carry a 150,000-byte comment and rows 6, 16, 26 and 36 a
        // 100,000-byte created time, each followed by ordinary items that share fields again.
        item.comment = row % 10 == 5 ? std::string(150000, 'c') + "ř" : "Přečti mě";
        item.created = row % 10 == 6 ? std::string(100000, 'd') : "1.2.2003 10:00:00";
        items.push_back(item);
    }
    // The result is not checked further here: LoadedAsStored has already compared every row with
    // its item.
    const Loaded loaded = LoadedAsStored(items);
}

// The reader leaves a keyless item out; the item after it shares fields with the item before
// it, never with the one left out.
TEST(LoadCd, AnItemLeftOutIsNoNeighbourToShareWith) {
    std::vector<CdItem> items = MusicRecord();
    items[3].comment = "jiný";
    items[3].location = "D:\\Jinde\\";
    // The keyless item has the same comment and location as readme, both different from
    // song.mp3's, so row 3 must still come out with readme's own texts.
    CdItem keyless = test::ChildItem(9, 1, "keyless", items[3].location, true);
    keyless.key.clear();
    keyless.comment = items[3].comment;
    items.insert(items.begin() + 3, keyless);
    // The count of 4 matches the rows kept, yet the missing key alone still marks the load as
    // damaged.
    const Loaded loaded = LoadBlock(BlockOf(items), 4);
    EXPECT_TRUE(loaded.result.damaged);
    ASSERT_EQ(loaded.record.items.ItemCount(), 4u);
    EXPECT_EQ(loaded.record.items[3].comment(), "jiný");
    EXPECT_EQ(loaded.record.items[3].location(), "D:\\Jinde\\");
}

TEST(LoadCd, DamagedBlocksLoadTheirSoundPart) {
    const std::string block = BlockOf(MusicRecord());
    std::vector<CdItem> orphan = MusicRecord();
    orphan[2].parentKey = "x 99";
    std::vector<CdItem> oddRelationship = MusicRecord();
    oddRelationship[3].relationship = "7";
    std::vector<CdItem> keyless = MusicRecord();
    keyless[3].key.clear();
    std::vector<CdItem> twice = MusicRecord();
    twice[3].key = "x 2";
    const auto size = static_cast<std::int64_t>(block.size());
    // items is the number of rows each damaged block still yields: 0 where the position or stated
    // length is unusable, 3 when the length cuts into readme, 5 when an extra short item comes
    // before the block.
    const struct {
        const char* what;
        std::string block;
        std::int64_t count;
        std::optional<CdEntry> entry;
        std::size_t items;
    } cases[] = {
        {"position beyond the file", block, 4, CdEntry{"H", size + 5, size, 4}, 0},
        {"position 0", block, 4, CdEntry{"H", 0, size, 4}, 0},
        {"position not a whole number", block, 4, CdEntry{"H", kNotWholeNumber, size, 4}, 0},
        {"length beyond the file", block, 4, CdEntry{"H", 1, size + 100, 4}, 4},
        {"length not a whole number", block, 4, CdEntry{"H", 1, kNotWholeNumber, 4}, 0},
        {"count not a whole number", block, kNotWholeNumber, std::nullopt, 4},
        {"length inside the last item", block, 4, CdEntry{"H", 1, size - 3, 4}, 3},
        {"no final separator",
         block + "0\xFF"
                 "12",
         4, std::nullopt, 4},
        {"parent key of no item", BlockOf(orphan), 4, std::nullopt, 4},
        {"unknown relationship", BlockOf(oddRelationship), 4, std::nullopt, 4},
        {"item without a key", BlockOf(keyless), 4, std::nullopt, 3},
        {"key read twice", BlockOf(twice), 4, std::nullopt, 4},
        {"more items than the count", block, 3, std::nullopt, 4},
        {"fewer items than the count", block, 5, std::nullopt, 4},
        {"too few fields",
         "0\xFF"
         "1\xFF-\xFFn\xFFl\xFFx 9\xFE"s +
             block,
         5, std::nullopt, 5},
    };
    // Every row a damaged load keeps is live and has a node in the tree, so all three counts must
    // agree.
    for (const auto& c : cases) {
        const Loaded loaded = LoadBlock(c.block, c.count, "", "", c.entry);
        EXPECT_TRUE(loaded.result.damaged) << c.what;
        EXPECT_EQ(loaded.record.items.ItemCount(), c.items) << c.what;
        EXPECT_EQ(loaded.record.items.LiveItemCount(), c.items) << c.what;
        EXPECT_EQ(loaded.record.tree.NodeCount(), c.items) << c.what;
    }
    // An item whose parent is unknown goes under the root.
    const Loaded loaded = LoadBlock(BlockOf(orphan), 4);
    // song.mp3 names parent key "x 99", which no item has, so it hangs under the root row 0.
    EXPECT_EQ(loaded.record.tree.Parent(2), 0u);
}

TEST(LoadCd, MissingDataFileIsDamage) {
    test::TempFolder folder;
    Record record;
    // The record starts with an old row; after the failed load it is empty, so the record is
    // emptied even when no block can be read.
    record.items.Append(test::RootItem("old"));
    const LoadCdResult result =
        LoadCd(folder.path() / "none.idx", CdEntry{"H", 1, 10, 1}, MusicTypes(), record);
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(record.items.ItemCount(), 0u);
}

TEST(LoadCd, AnOverlongItemIsDamageAndReadingResumesAfterIt) {
    const std::vector<CdItem> items = MusicRecord();
    const std::string overlong(kLongestItem + 70000, 'a');
    const std::string block =
        BlockOf({items[0], items[1]}) + overlong + "\xFE"s + BlockOf({items[2], items[3]});
    const Loaded loaded = LoadBlock(block, 4);
    EXPECT_TRUE(loaded.result.damaged);
    ASSERT_EQ(loaded.record.items.ItemCount(), 4u);
    EXPECT_EQ(loaded.record.items[2].actualName(), "song.mp3");
    EXPECT_EQ(loaded.record.tree.Children(1), (std::vector<std::uint32_t>{2, 3}));

    // Without a terminator after it, nothing more is read.
    const Loaded cut = LoadBlock(BlockOf({items[0]}) + overlong + BlockOf({items[1]}), 2);
    EXPECT_TRUE(cut.result.damaged);
    EXPECT_EQ(cut.record.items.ItemCount(), 1u);
}

// The peak of the resident memory since the call, in bytes; none where the system cannot
// reset the peak.
std::optional<std::uint64_t> PeakMemorySinceNow(bool reset) {
    // Writing "5" to /proc/self/clear_refs resets the peak resident size on Linux; where that
    // write fails, no baseline exists and none is returned.
    if (reset) {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        if (!clear) {
            return std::nullopt;
        }
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // VmHWM is given in kB: substr(6) drops "VmHWM:", stoull skips the blanks and stops at
            // " kB", and the result is turned into bytes.
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return std::nullopt;
}

TEST(LoadCd, MemoryStaysSmallForABlockWithoutTerminators) {
    test::TempFolder folder;
    const auto file = folder.path() / "cddata.idx";
    constexpr std::int64_t kBlock = 256 << 20; // a hole: no disk, all zero bytes
    { test::WriteFile(file, ""); }
    std::filesystem::resize_file(file, kBlock);
    const std::optional<std::uint64_t> before = PeakMemorySinceNow(true);
    ASSERT_TRUE(before) << "the peak of the resident memory cannot be reset here";
    Record record;
    const LoadCdResult result =
        LoadCd(file, CdEntry{"H", 1, kBlock, 1000000000}, MusicTypes(), record);
    const std::optional<std::uint64_t> after = PeakMemorySinceNow(false);
    ASSERT_TRUE(after);
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(record.items.ItemCount(), 0u);
    // The peak may grow by less than 32 MiB, far below the 256 MiB block, so the reader must not
    // hold the whole block or make room ahead of time for the stated count.
    EXPECT_LT(*after - *before, std::uint64_t{32} << 20);
}

// Pipes and devices in place of the data file are refused at once, never waited on or read.
TEST(LoadCd, ADataFileThatIsNoRegularFileIsDamage) {
    test::TempFolder folder;
    const auto fifo = folder.path() / "fifo.idx";
    // Opening a FIFO for reading blocks until a writer appears, so a loader that opened it would
    // hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folder.path() / "zero.idx";
    // A link to /dev/zero yields zero bytes without end; the third case is the folder itself.
    std::filesystem::create_symlink("/dev/zero", zero);
    ::alarm(20); // a hang ends the test run instead of blocking it
    for (const auto& file : {fifo, zero, folder.path()}) {
        Record record;
        EXPECT_TRUE(LoadCd(file, CdEntry{"H", 1, 1000, 1}, MusicTypes(), record).damaged) << file;
        EXPECT_EQ(record.items.ItemCount(), 0u);
    }
    ::alarm(0);
}

// A count of 0 with an empty block is no damage and reports no progress at all.
TEST(LoadCd, EmptyBlockIsAnEmptyRecord) {
    const Loaded loaded = LoadBlock("", 0, "abc");
    EXPECT_FALSE(loaded.result.damaged);
    EXPECT_EQ(loaded.record.items.ItemCount(), 0u);
    EXPECT_TRUE(loaded.progress.empty());
}

TEST(LoadCd, AnyBytesLoadWithoutHarm) {
    const std::string sound = BlockOf(MusicRecord());
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = sound + sound;
        for (int change = 0; change < 6; ++change) {
            // Each of the six changes either overwrites a byte (one time in four with the 0xFE
            // terminator), erases up to 19 bytes, or inserts a 0xFF separator.
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(random() % 4 == 0 ? 0xFE : random() % 256);
                break;
            case 1:
                bytes.erase(at, random() % 20);
                break;
            default:
                bytes.insert(at, 1, static_cast<char>(0xFF));
                break;
            }
        }
        // The position runs from 0 to 29 and the length up to 29 bytes past the data, so entries
        // that start at 0, start past the end or overrun it are all tried.
        const auto position = static_cast<std::int64_t>(random() % 30);
        const auto length = static_cast<std::int64_t>(random() % (bytes.size() + 30));
        // The changed bytes go in as `before` with an empty block, so the explicit entry alone
        // decides what is read.
        const Loaded loaded = LoadBlock("", 0, bytes, "", CdEntry{"H", position, length, 8});
        // Whatever the bytes, every row has a tree node and every percent stays within 0 to 100.
        EXPECT_EQ(loaded.record.tree.NodeCount(), loaded.record.items.ItemCount());
        for (const int percent : loaded.progress) {
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
        }
    }
}

// What ReadCdItems and LoadCd each give of an item: the kind, the size and the texts a
// comparison reads, the texts shared with the item before resolved.
struct ItemSeen {
    bool isFile = false;
    std::uint64_t size = 0;
    std::string name;
    std::string location;
    std::string modified;

    // Equality compares all five fields, so a mismatch in the kind, the size or any of the three
    // texts fails the comparison.
    bool operator==(const ItemSeen&) const = default;
};

// The only three texts ReadBlockItems asks for; any other text handed over sets otherTexts.
constexpr TextFieldSet kSeenFields = TextFieldBit(TextField::ActualName) |
                                     TextFieldBit(TextField::Location) |
                                     TextFieldBit(TextField::Modified);

struct ReadSeen {
    LoadCdResult result;
    std::vector<ItemSeen> items;
    bool otherTexts = false; // a text outside kSeenFields was handed over
};

ReadSeen ReadBlockItems(const std::string& bytes, const CdEntry& entry) {
    test::TempFolder folder;
    const auto file = folder.path() / "cddata.idx";
    test::WriteFile(file, bytes);
    ReadSeen seen;
    ItemSeen before;
    seen.result = ReadCdItems(file, entry, kSeenFields, [&](const DecodedItem& item) {
        // When the item's sameAsPrevious bit for a field is set, the text is taken from the
        // previous item's resolved value rather than from the item's own, possibly empty, text.
        const auto text = [&](TextField field, const std::string& previous) {
            const bool same = (item.sameAsPrevious & TextFieldBit(field)) != 0;
            return same ? previous : std::string(item.texts[static_cast<std::size_t>(field)]);
        };
        // `before` is overwritten only after text() has read its old fields, so it carries each
        // resolved text into the next call; the first item resolves against empty strings.
        before = {item.isFile, item.size, text(TextField::ActualName, before.name),
                  text(TextField::Location, before.location),
                  text(TextField::Modified, before.modified)};
        seen.items.push_back(before);
        // Any non-empty text in a field outside kSeenFields marks the reading as having handed
        // over more than was asked for.
        for (std::size_t field = 0; field < kTextFieldCount; ++field) {
            const bool asked = (kSeenFields & TextFieldBit(static_cast<TextField>(field))) != 0;
            seen.otherTexts = seen.otherTexts || (!asked && !item.texts[field].empty());
        }
    });
    return seen;
}

std::vector<ItemSeen> LoadedItems(const Record& record) {
    std::vector<ItemSeen> items;
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        // The loaded rows already hold resolved texts, so they are copied as they are.
        const ItemView item = record.items[row];
        items.push_back({item.isFile(), item.size(), std::string(item.actualName()),
                         std::string(item.location()), std::string(item.modified())});
    }
    return items;
}

// The narrow reading hands over exactly the items a load makes rows of, sound or damaged, with
// no text it was not asked for; it tells the same damage, but for what only the tree shows.
TEST(ReadCdItems, GivesTheItemsALoadReads) {
    std::vector<CdItem> shared = {test::RootItem("D:\\")};
    for (std::size_t row = 1; row < 9000; ++row) {
        // Every ninth row is a folder (row % 9 == 0); the texts shared between neighbours follow
        // the same runs as in FieldsSharedWithTheItemBeforeReadBackAsStored.
        CdItem item = test::ChildItem(row, 0, "píseň " + std::to_string(row) + ".mp3",
                                      "D:\\Složka " + std::to_string(row / 7) + "\\", row % 9 != 0,
                                      static_cast<std::int64_t>(row));
        item.comment = "Přečti mě " + std::to_string(row / 5);
        item.modified = "1.2.2003 " + std::to_string(row / 4 % 24) + ":00:00";
        item.mp3.Artist = row % 5 == 0 ? "Žlutý kůň" : "";
        shared.push_back(item);
    }
    std::vector<CdItem> orphan = MusicRecord();
    orphan[2].parentKey = "x 99";
    std::vector<CdItem> keyless = MusicRecord();
    keyless[3].key.clear();
    std::vector<CdItem> twice = MusicRecord();
    twice[3].key = "x 2";
    const std::string block = BlockOf(MusicRecord());
    const auto size = static_cast<std::int64_t>(block.size());
    // The root, then kLongestItem + 10 bytes with no separator, a terminator, and the folder item
    // after it.
    const std::string overlong = BlockOf({MusicRecord()[0]}) + std::string(kLongestItem + 10, 'a') +
                                 "\xFE"s + BlockOf({MusicRecord()[1]});
    // An entry covering all the bytes from position 1 with the given count.
    const auto whole = [](const std::string& bytes, std::int64_t count) {
        return CdEntry{"H", 1, static_cast<std::int64_t>(bytes.size()), count};
    };
    const struct {
        const char* what;
        std::string bytes;
        CdEntry entry;
        // Set where only the tree shows the damage, an unknown parent or a key read twice;
        // ReadCdItems must report no damage there, while LoadCd does.
        bool damageOfTheTree;
    } cases[] = {
        {"sound, texts shared with the item before", BlockOf(shared), whole(BlockOf(shared), 9000),
         false},
        {"length inside the last item", block, CdEntry{"H", 1, size - 3, 4}, false},
        {"position beyond the file", block, CdEntry{"H", size + 5, size, 4}, false},
        {"item without a key", BlockOf(keyless), whole(BlockOf(keyless), 4), false},
        {"more items than the count", block, whole(block, 3), false},
        {"an overlong item", overlong, whole(overlong, 2), false},
        {"parent key of no item", BlockOf(orphan), whole(BlockOf(orphan), 4), true},
        {"key read twice", BlockOf(twice), whole(BlockOf(twice), 4), true},
    };
    for (const auto& c : cases) {
        const ReadSeen read = ReadBlockItems(c.bytes, c.entry);
        const Loaded loaded = LoadBlock("", 0, c.bytes, "", c.entry);
        EXPECT_EQ(read.items, LoadedItems(loaded.record)) << c.what;
        EXPECT_FALSE(read.otherTexts) << c.what;
        // For tree-only damage the expected flag is false; otherwise both readers must agree on
        // damage.
        EXPECT_EQ(read.result.damaged, loaded.result.damaged && !c.damageOfTheTree) << c.what;
    }
    // Any bytes: the same items.
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = block + block;
        for (int change = 0; change < 6; ++change) {
            const std::size_t at = random() % bytes.size();
            // Only overwrites here, one in three a terminator, so the byte count and the entry's
            // length stay equal.
            bytes[at] = static_cast<char>(random() % 3 == 0 ? 0xFE : random() % 256);
        }
        const CdEntry entry{"H", 1, static_cast<std::int64_t>(bytes.size()), 8};
        EXPECT_EQ(ReadBlockItems(bytes, entry).items,
                  LoadedItems(LoadBlock("", 0, bytes, "", entry).record))
            << "round " << round;
    }
}

} // namespace
} // namespace kartotex
