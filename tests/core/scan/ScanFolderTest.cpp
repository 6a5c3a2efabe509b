/*
 * Tests for ScanFolder, which walks a folder on disk and appends one row per kept entry to a
 * Record whose root row (key 0) the helper Walk adds first. Each test lays out a small tree with
 * ScanTestFolder and walks it with a chosen filter and options. It then checks rows by their
 * actual names through RowOf and FileNames, along with the sizes, empty-folder keys and counters
 * the walk returns. LevelPlacement's rule for attaching sub-folders is tested on its own. Later
 * tests cover symbolic links, unreadable and missing folders, code-page names, paths past the
 * system limit, cancelling and descriptor use.
 */
#include "core/scan/ScanFolder.h"
#include "core/base/Cp1250.h"

#include "LocalTime.h"
#include "ScanTestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kartotex {
namespace {

using scantest::LocalTime;
using scantest::ScanTestFolder;

// The record a walk filled, and the summary ScanFolder returned for it.
struct Walked {
    Record record;
    ScanFolderResult result;
};

// Walks place into a fresh record holding only a root row with key 0, so the walk's first entry
// gets row and key 1; cancel and onFolder are handed on unchanged.
Walked Walk(const std::string& place, const WalkOptions& options,
            const std::atomic_bool* cancel = nullptr, const FolderCallback& onFolder = {}) {
    // Built once and shared by every walk in the test binary.
    static const FileTypeTable fileTypes{DefaultFileTypes()};
    Walked walked;
    CdItem root;
    root.key = ItemKey(0);
    walked.record.AddItem(root);
    walked.result = ScanFolder(walked.record, place, options, fileTypes, cancel, onFolder);
    return walked;
}

// Options that differ from the defaults only in the filter.
WalkOptions Filter(std::vector<std::string> filter) {
    WalkOptions options;
    options.filter = std::move(filter);
    return options;
}

// The row of the item with that actual name; the names of a test tree are all different.
std::size_t RowOf(const Record& record, const std::string& name) {
    // Row 0 is the root, so the search starts at 1. A missing name records a failure and yields 0,
    // which lets a test call RowOf alone just to check that a row exists.
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].actualName() == name) {
            return row;
        }
    }
    ADD_FAILURE() << "no row for " << name;
    return 0;
}

// Actual names of the file rows below the root; folder rows are left out.
std::set<std::string> FileNames(const Record& record) {
    std::set<std::string> names;
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].isFile()) {
            names.emplace(record.items[row].actualName());
        }
    }
    return names;
}

// Counts the entries of /proc/self/fd. These include the descriptor the iterator holds while
// counting, but every call counts that one alike, so differences between calls stay exact.
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator{}));
}

// Traced on the first case: a file comes first, so it hangs on folder row 7 without firstSibling,
// and the folders at rows 9 and 10 both hang on row 8, the first kept entry, as its siblings.
// Whatever kind comes first, the first entry and every file attach to the folder, and each later
// folder attaches to the first entry.
TEST(LevelPlacementTest, FirstKeptEntryDecidesHowSubFoldersAttach) {
    struct Case {
        std::vector<bool> folders; // kept entries of one level in listing order
        std::vector<LevelPlacement::Placement> expected;
    };
    // The folder is row 7; its entries take rows 8, 9, 10.
    const Case cases[] = {
        {{false, true, true}, {{7, false}, {8, true}, {8, true}}},
        {{true, false, true}, {{7, false}, {7, false}, {8, true}}},
        {{true, true, false}, {{7, false}, {8, true}, {7, false}}},
        {{false, false}, {{7, false}, {7, false}}},
    };
    for (const Case& c : cases) {
        // A fresh placement per case, for the folder at row 7 whose first entry will be row 8;
        // Place gets each entry's own row 8 + i.
        const LevelPlacement placement(7, 8);
        for (std::size_t i = 0; i < c.folders.size(); ++i) {
            const auto placed = placement.Place(c.folders[i], 8 + i);
            EXPECT_EQ(placed.relativeRow, c.expected[i].relativeRow) << i;
            EXPECT_EQ(placed.firstSibling, c.expected[i].firstSibling) << i;
        }
    }
}

TEST(ScanFolderTest, RowsFollowTheListingOrderAndThePlacementRule) {
    ScanTestFolder place;
    // Several levels of one file and three sub-folders, so listings start with either kind.
    for (int level = 0; level < 6; ++level) {
        const std::string l = "L" + std::to_string(level);
        place.File(l + "/" + l + ".txt", "abc");
        for (int sub = 1; sub <= 3; ++sub) {
            const std::string s = l + "s" + std::to_string(sub);
            place.File(l + "/" + s + "/" + s + ".txt", "x");
        }
    }
    const Walked walked = Walk(place.Path(), Filter({"*"}));
    const Record& r = walked.record;
    // Each level holds its folder, one file and three sub-folders of one file each, which is 8
    // rows, so 6 levels and the root make 49.
    ASSERT_EQ(r.items.ItemCount(), 1u + 6 * 8);
    // Keys are handed out in row order, so each row's key is its row number.
    for (std::size_t row = 0; row < r.items.ItemCount(); ++row) {
        EXPECT_EQ(r.items[row].key(), ItemKey(row));
    }
    for (int level = 0; level < 6; ++level) {
        const std::string l = "L" + std::to_string(level);
        const std::size_t folderRow = RowOf(r, l);
        // The order the file system lists is read back here, so the check holds whichever kind the
        // listing starts with.
        const std::vector<std::string> listing = place.ListingOrder(l);
        const std::size_t firstRow = RowOf(r, listing.front());
        EXPECT_EQ(firstRow, folderRow + 1);
        std::vector<std::string> folders, files;
        std::size_t previous = folderRow;
        for (const std::string& name : listing) {
            const std::size_t row = RowOf(r, name);
            const CdItem item = r.items[row].ToCdItem();
            EXPECT_GT(row, previous) << name;
            previous = row;
            EXPECT_EQ(item.location, place.Path() + "/" + l + "/");
            EXPECT_EQ(item.comment, "-");
            // Only folders after the first listed entry take relationship "0" and hang on the
            // first entry's row; the first entry and all files take "4" under the level's folder.
            const bool laterFolder = !item.isFile && name != listing.front();
            EXPECT_EQ(item.relationship, laterFolder ? "0" : "4") << name;
            EXPECT_EQ(item.parentKey, laterFolder ? ItemKey(firstRow) : ItemKey(folderRow)) << name;
            if (item.isFile) {
                files.push_back(name);
                EXPECT_EQ(item.image, 13);
                EXPECT_EQ(item.selectedImage, 13);
            } else {
                // Folders are collected newest first, so the shown children are expected as the
                // folders in reverse listing order, followed by the files in listing order.
                folders.insert(folders.begin(), name);
                EXPECT_EQ(item.image, kClosedFolderImage);
                EXPECT_EQ(item.selectedImage, kOpenFolderImage);
                // A sub-folder's contents follow its own row at once.
                EXPECT_EQ(r.items[row + 1].actualName(), name + ".txt");
            }
        }
        std::vector<std::string> shown;
        // Children as the tree shows them, compared by display text.
        for (const std::size_t child : r.tree.Children(folderRow)) {
            shown.emplace_back(r.items[child].displayText());
        }
        folders.insert(folders.end(), files.begin(), files.end());
        EXPECT_EQ(shown, folders) << l;
    }
    // Every row, root included, has exactly one tree node.
    EXPECT_EQ(r.tree.NodeCount(), r.items.ItemCount());
}

// place/a.bin 10, place/sub/b.txt 20, place/sub/deep/c.bin 30, place/sub/deep/link -> "c.bin"
void LayOutSizes(const ScanTestFolder& place) {
    // The link's size is the length of its target text "c.bin", 5 bytes, not the 30 of the file it
    // points at.
    place.File("a.bin", std::string(10, 'a'));
    place.File("sub/b.txt", std::string(20, 'b'));
    place.File("sub/deep/c.bin", std::string(30, 'c'));
    place.Link("sub/deep/link", "c.bin");
}

TEST(ScanFolderTest, FolderSizesCountEveryFileBelowWhateverTheFilterKeeps) {
    ScanTestFolder place;
    LayOutSizes(place);
    // Only b.txt passes "txt", yet sub is 20 + 30 + 5 = 55 and deep 35, since sizes take every
    // file below; the total adds a.bin's 10 for 65. deep keeps its row with no kept entry and is
    // the one empty folder reported; sub is not, as b.txt is kept.
    const Walked walked = Walk(place.Path(), Filter({"txt"}));
    const Record& r = walked.record;
    EXPECT_EQ(FileNames(r), std::set<std::string>{"b.txt"});
    EXPECT_EQ(r.items.ItemCount(), 4u); // root, sub, b.txt, deep
    EXPECT_EQ(r.items[RowOf(r, "sub")].size(), 20 + 30 + 5);
    EXPECT_EQ(r.items[RowOf(r, "deep")].size(), 30 + 5);
    EXPECT_EQ(r.items[RowOf(r, "b.txt")].size(), 20);
    EXPECT_EQ(walked.result.totalSize, 10 + 20 + 30 + 5);
    EXPECT_EQ(walked.result.EmptyFolderKeys,
              std::vector<std::string>{std::string(r.items[RowOf(r, "deep")].key())});
}

TEST(ScanFolderTest, NotSubRecordsOneLevelAndStillSumsEverythingBelow) {
    ScanTestFolder place;
    LayOutSizes(place);
    place.Folder("empty");
    WalkOptions options = Filter({"*"});
    options.notSub = true;
    // With notSub only the place's own entries get rows, yet sub still sums its 55 bytes below and
    // the total is 65; the folder "empty" is not reported as empty.
    const Walked walked = Walk(place.Path(), options);
    const Record& r = walked.record;
    EXPECT_EQ(r.items.ItemCount(), 4u); // root, a.bin, sub, empty
    EXPECT_EQ(FileNames(r), std::set<std::string>{"a.bin"});
    EXPECT_EQ(r.items[RowOf(r, "sub")].size(), 55);
    EXPECT_EQ(walked.result.totalSize, 65);
    EXPECT_TRUE(walked.result.EmptyFolderKeys.empty());
}

TEST(ScanFolderTest, FilterKeepsByTailIgnoringCase) {
    ScanTestFolder place;
    for (const char* name : {"song.MP3", "notmp3", "a.txt", "b.Txt", ".hidden.txt"}) {
        place.File(name);
    }
    const std::set<std::string> all{"song.MP3", "notmp3", "a.txt", "b.Txt", ".hidden.txt"};
    struct Case {
        std::vector<std::string> filter;
        std::set<std::string> kept;
    } cases[] = {
        {{"*"}, all},
        {{"zip", "*.*"}, all},
        {{"mp3"}, {"song.MP3", "notmp3"}},
        {{".TXT"}, {"a.txt", "b.Txt", ".hidden.txt"}},
        {{".mp3", "b.txt"}, {"song.MP3", "b.Txt"}},
        {{}, {}},
    };
    // Filter entries match the end of a name in any case, not an extension: "mp3" keeps "notmp3"
    // and ".TXT" keeps ".hidden.txt". "*" or "*.*" among the entries keeps all, and an empty
    // filter keeps nothing. Tag reading is off so only the filter is under test.
    for (const Case& c : cases) {
        WalkOptions options = Filter(c.filter);
        options.mp3 = false;
        EXPECT_EQ(FileNames(Walk(place.Path(), options).record), c.kept)
            << ::testing::PrintToString(c.filter);
    }
}

// Builds a 128-byte ID3v1-style block: "TAG" at offset 0, the title from offset 3 and the year
// text at offset 93, every other byte zero.
std::string TagBlock(const std::string& title) {
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, title.size(), title);
    tag.replace(93, 4, "1999");
    return tag;
}

TEST(ScanFolderTest, TagsAreReadForNamesEndingInMp3Only) {
    ScanTestFolder place;
    // The tag occupies the file's last 128 bytes, after 200 other bytes, so it is found only by
    // reading the end of the file.
    place.File("MUSIC.MP3", std::string(200, '\xFF') + TagBlock("Song"));
    place.File("music.mp3.txt", std::string(200, '\xFF') + TagBlock("Not a song"));
    for (const bool mp3 : {true, false}) {
        WalkOptions options = Filter({"*"});
        options.mp3 = mp3;
        const Record r = Walk(place.Path(), options).record;
        const CdItem music = r.items[RowOf(r, "MUSIC.MP3")].ToCdItem();
        // Tags are read only with mp3 on, and ".MP3" matches in any case. music.mp3.txt never has
        // its tag read, as its name ends in ".txt". The image of MUSIC.MP3 is 6 either way, so it
        // comes from the name and not from the tag.
        EXPECT_EQ(music.mp3.Title, mp3 ? "Song" : "");
        EXPECT_EQ(music.mp3.Year, mp3 ? "1999" : "");
        EXPECT_EQ(music.image, 6);
        const CdItem text = r.items[RowOf(r, "music.mp3.txt")].ToCdItem();
        EXPECT_EQ(text.mp3.Title, "");
        EXPECT_EQ(text.mp3.Year, "");
    }
}

TEST(ScanFolderTest, SymbolicLinksAreFilesOfTheirOwnSizeAndNeverFollowed) {
    ScanTestFolder place;
    place.File("real/inside.bin", std::string(100, 'r'));
    place.Link("toReal", "real");
    // "loop" points at the place itself; following it would walk the same tree again and again.
    place.Link("loop", ".");
    place.Link("dangling", "nowhere");
    const Walked walked = Walk(place.Path(), Filter({"*"}));
    const Record& r = walked.record;
    EXPECT_EQ(r.items.ItemCount(), 6u); // root, real, inside.bin and the three links
    for (const char* link : {"toReal", "loop", "dangling"}) {
        const CdItem item = r.items[RowOf(r, link)].ToCdItem();
        EXPECT_TRUE(item.isFile) << link;
        EXPECT_EQ(item.image, kUnknownFileImage);
    }
    // A link counts the length of its target text: "real" 4, "." 1, "nowhere" 7. The total is
    // therefore 100 + 4 + 1 + 7 = 112, and nothing below toReal is counted twice.
    EXPECT_EQ(r.items[RowOf(r, "toReal")].size(), 4u);
    EXPECT_EQ(walked.result.totalSize, 100u + 4 + 1 + 7);
}

TEST(ScanFolderTest, UnreadableFolderKeepsItsRowWithoutChildren) {
    // The superuser ignores permissions, so the lock would hide nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every folder";
    }
    ScanTestFolder place;
    place.File("top/locked/secret.txt", "hidden");
    place.File("top/open/seen.txt", "seen");
    // Lock removes every permission; the ScanTestFolder destructor restores them so the tree can
    // be deleted.
    place.Lock("top/locked");
    const Walked walked = Walk(place.Path(), Filter({"*"}));
    const Record& r = walked.record;
    const std::size_t locked = RowOf(r, "locked");
    // The locked folder keeps its row, with size 0, is listed among the empty folders and counts
    // as one unreadable folder.
    EXPECT_TRUE(r.tree.Children(locked).empty());
    EXPECT_EQ(FileNames(r), std::set<std::string>{"seen.txt"});
    EXPECT_EQ(r.items[locked].size(), 0);
    const auto& keys = walked.result.EmptyFolderKeys;
    EXPECT_NE(std::find(keys.begin(), keys.end(), r.items[locked].key()), keys.end());
    EXPECT_EQ(walked.result.unreadableFolders, 1u);
}

TEST(ScanFolderTest, APlaceThatCannotBeListedIsCountedAsUnreadable) {
    ScanTestFolder place;
    place.File("a/seen.txt", "seen");
    EXPECT_EQ(Walk(place.Path(), Filter({"*"})).result.unreadableFolders, 0u);
    // A place that cannot be opened adds no rows below the root and counts as one unreadable
    // folder, where a readable place counts none.
    const Walked missing = Walk(place.Path() + "/missing", Filter({"*"}));
    EXPECT_EQ(missing.result.unreadableFolders, 1u);
    EXPECT_EQ(missing.record.items.ItemCount(), 1u);
}

// Names written in Windows-1250 on an old medium are not UTF-8: they read as that code page, so
// the catalogue stores the very bytes they have on the medium, and different names stay apart.
TEST(ScanFolderTest, NamesThatAreNotUtf8ReadAsTheCataloguesCodePage) {
    ScanTestFolder place;
    place.File("slo\xB9ka/ko\xE8ka.mp3", std::string(200, '\xFF') + TagBlock("Song"));
    place.File("slo\xB9ka/ko\xE9ka.txt");
    place.File("Ωa.txt"); // UTF-8, but not in the code page
    place.File("Ψa.txt");
    place.File("\xFE.txt"); // "ţ": one of the data file's separators
    const Walked walked = Walk(place.Path(), Filter({"*"}));
    const Record& r = walked.record;
    const CdItem cat = r.items[RowOf(r, "kočka.mp3")].ToCdItem();
    // The folder part of the location is stored in readable form as well.
    EXPECT_EQ(cat.location, place.Path() + "/sloąka/");
    EXPECT_EQ(cat.mp3.Title, "Song"); // found again on the medium through its own bytes
    // Encoding the stored name back through the code page gives the very bytes written on disk.
    EXPECT_EQ(EncodeCp1250(cat.actualName), "ko\xE8ka.mp3");
    // Each bare RowOf call only checks that a row with that readable name exists.
    RowOf(r, "koéka.txt");
    RowOf(r, "sloąka");
    RowOf(r, "Ωa.txt");
    RowOf(r, "ţ.txt");
    EXPECT_EQ(walked.result.changedNames, 3u); // Ωa, Ψa and ţ are stored with "?"
}

// Creates `levels` nested folders of 200-character names below `folder` and returns the deepest
// one open, which no path of the system's limit can name.
int MakeDeepFolders(int folder, int levels) {
    const std::string name(200, 'n');
    // Works on a duplicate, so closing each level's descriptor never closes the caller's folder.
    int fd = ::dup(folder);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        // Each level is made and opened relative to the previous descriptor, so no call takes a
        // path longer than one 200-byte name. If mkdirat or openat fails, fd becomes -1, the loop
        // stops and -1 is returned.
        const int made = ::mkdirat(fd, name.c_str(), 0700);
        const int next = made == 0 ? ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY) : -1;
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Removes what MakeDeepFolders made, from the deepest level up.
void RemoveDeepFolders(int folder, int levels) {
    const std::string name(200, 'n');
    if (levels == 0) {
        return;
    }
    // Descends through descriptors, since the paths are too long to name. At each level it tries
    // to unlink deep.mp3, which only the deepest level has, then empties the level below before
    // removing this one.
    const int below = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
    if (below >= 0) {
        ::unlinkat(below, "deep.mp3", 0);
        RemoveDeepFolders(below, levels - 1);
        ::close(below);
    }
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

TEST(ScanFolderTest, TagsAreReadBeyondTheLongestPathTheSystemTakes) {
    ScanTestFolder place;
    constexpr int kLevels = 25; // 25 * 201 bytes: past the 4096 of PATH_MAX
    // The top folder stays open for both making and removing the chain.
    const int top = ::open(place.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(top, 0);
    const int deepest = MakeDeepFolders(top, kLevels);
    ASSERT_GE(deepest, 0);
    const std::string bytes = std::string(200, '\xFF') + TagBlock("Deep");
    // The file is created through the deepest descriptor, as no path can reach it.
    const int file = ::openat(deepest, "deep.mp3", O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
    ::close(deepest);

    const Walked walked = Walk(place.Path(), Filter({"mp3"}));
    const CdItem deep = walked.record.items[RowOf(walked.record, "deep.mp3")].ToCdItem();
    // The stored location alone is longer than 4096 bytes, yet the title was read, so the tag is
    // not read through the stored full path.
    EXPECT_GT(deep.location.size(), 4096u);
    EXPECT_EQ(deep.mp3.Title, "Deep");
    RemoveDeepFolders(top, kLevels);
    ::close(top);
}

TEST(ScanFolderTest, DatesOfRowsAreCzechLocalTimeTexts) {
    ScanTestFolder place;
    place.File("dated.txt", "d");
    std::tm midnight = LocalTime(2021, 3, 4, 0, 0, 0);
    std::tm afternoon = LocalTime(2021, 3, 4, 13, 14, 15);
    // utimensat takes the access time first and the modification time second: access is set to the
    // afternoon moment, modification to midnight.
    const timespec times[2] = {{std::mktime(&afternoon), 0}, {std::mktime(&midnight), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (place / "dated.txt").c_str(), times, 0), 0);
    const Record r = Walk(place.Path(), Filter({"*"})).record;
    const CdItem item = r.items[RowOf(r, "dated.txt")].ToCdItem();
    // Day and month appear without leading zeros, with the time after a space; the modification at
    // midnight is expected as the date alone.
    EXPECT_EQ(item.accessed, "4.3.2021 13:14:15");
    EXPECT_EQ(item.modified, "4.3.2021");
}

TEST(ScanFolderTest, EveryFolderIsReportedAndCancelStopsTheWalk) {
    ScanTestFolder place;
    place.File("a/1.txt");
    place.File("b/c/2.txt");
    std::vector<std::string> folders;
    Walk(place.Path(), Filter({"*"}), nullptr,
         [&](std::string_view folder) { folders.emplace_back(folder); });
    // The place, a, b and b/c are reported, four in all, each ending in "/", with the place first.
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders.front(), place.Path() + "/");
    EXPECT_TRUE(std::find(folders.begin(), folders.end(), place.Path() + "/b/c/") != folders.end());

    std::atomic_bool cancel = false;
    std::size_t reported = 0;
    // The first report sets the cancel flag, so the walk stops before any entry of the place gets
    // a row, and onFolder is not called again.
    const Walked walked = Walk(place.Path(), Filter({"*"}), &cancel, [&](std::string_view) {
        ++reported;
        cancel = true;
    });
    EXPECT_TRUE(walked.result.cancelled);
    EXPECT_EQ(reported, 1u);
    EXPECT_EQ(walked.record.items.ItemCount(), 1u);
}

TEST(ScanFolderTest, DeepNestingWalksEveryLevelWithFewDescriptors) {
    ScanTestFolder place;
    // 150 nested "d" folders, each holding one 2-byte file, make 150 files and 300 bytes, all of
    // which the outermost "d" at row 1 sums.
    constexpr int kDepth = 150;
    std::string path;
    for (int level = 0; level < kDepth; ++level) {
        path += "d/";
        place.File(path + "f" + std::to_string(level), "12");
    }
    const std::size_t before = OpenDescriptors();
    std::size_t most = 0;
    const Walked walked = Walk(place.Path(), Filter({"*"}), nullptr,
                               [&](std::string_view) { most = std::max(most, OpenDescriptors()); });
    EXPECT_EQ(FileNames(walked.record).size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(walked.result.totalSize, 2 * kDepth);
    EXPECT_EQ(walked.record.items[1].size(), 2 * kDepth);
    EXPECT_LT(most, before + 80);
    EXPECT_EQ(OpenDescriptors(), before);
}

// A tree of many rows is made in batches: every row still names its own folder, its parent and
// its tags, whichever batch it fell in, and every folder its size.
TEST(ScanFolderTest, ManyRowsKeepTheirFoldersParentsTagsAndSizes) {
    ScanTestFolder place;
    constexpr int kFolders = 3;
    // 3 folders of 3000 entries: every 500th is an mp3 holding only the 128-byte tag, and the rest
    // are 2-byte text files, so there are 1 + 3 * 3001 = 9004 rows.
    constexpr int kFiles = 3000;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFiles; ++file) {
            const std::string number = std::to_string(folder) + "-" + std::to_string(file);
            const std::string name = "složka " + std::to_string(folder) + "/píseň " + number;
            if (file % 500 == 0) {
                place.File(name + ".mp3", TagBlock("Song " + number));
            } else {
                place.File(name + ".txt", "12");
            }
        }
    }
    const Walked walked = Walk(place.Path(), Filter({"*"}));
    const ItemTable& items = walked.record.items;
    ASSERT_EQ(items.ItemCount(), 1 + kFolders * (1 + kFiles));
    std::size_t files = 0;
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (!item.isFile()) {
            EXPECT_EQ(item.location(), place.Path() + "/") << row;
            // Six tags per folder: (3000 - 6) * 2 + 6 * 128 = 5988 + 768 = 6756 bytes.
            EXPECT_EQ(item.size(), (kFiles - kFiles / 500) * 2 + kFiles / 500 * 128) << row;
            continue;
        }
        ++files;
        // The parent is found by key, so a row whose parent key names the wrong row or none fails
        // here.
        const std::optional<std::size_t> parent = items.FindItemRow(item.parentKey());
        ASSERT_TRUE(parent) << row;
        const std::string folder(items[*parent].actualName());
        EXPECT_EQ(item.location(), place.Path() + "/" + folder + "/") << row;
        const std::string name(item.actualName());
        // The number lies between the first space and the 4-byte extension: for "píseň 1-500.mp3"
        // it is "1-500". find counts bytes, so the multi-byte letters before the space do no harm.
        const std::string number =
            name.substr(name.find(' ') + 1, name.size() - 4 - name.find(' ') - 1);
        EXPECT_EQ(item.mp3().Title, name.ends_with(".mp3") ? "Song " + number : "") << row;
    }
    EXPECT_EQ(files, static_cast<std::size_t>(kFolders * kFiles));
}

} // namespace
} // namespace kartotex
