/*
 * Runs RunScanCore over temporary folders that hold copied archive fixtures or archives built in
 * memory, and checks the record it produces. Rows collects each live row under its location and
 * name so that whole trees can be compared at once, and RowNamed finds the single row the tree
 * checks need. Every scan uses the default file types and a fixed scan moment, so the results do
 * not depend on the clock. The tests cover archives read as folders, archives left as files,
 * filtering and pruning, counts of unreadable archives, entry names that climb out of the archive,
 * and row numbering across many entries.
 */
#include "core/scan/ScanRun.h"

#include "core/archive/CraftedArchive.h"
#include "core/scan/DateText.h"

#include "ScanTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kartotex {
namespace {

using scantest::ScanTestFolder;
using test::CraftArchive;
using test::CraftedFormat;

// Built once on first use and then shared by every scan in this file.
const FileTypeTable& FileTypes() {
    static const FileTypeTable table{DefaultFileTypes()};
    return table;
}

ScanResult Scan(const std::string& place, std::vector<std::string> filter, bool archives,
                bool ignoreEmpty = false) {
    ScanOptions options;
    options.filter = std::move(filter);
    options.archives = archives;
    options.ignoreEmpty = ignoreEmpty;
    // A fixed moment of date text, clock text and seconds, so the root comment does not depend on
    // when the test runs.
    return RunScanCore(place, options, FileTypes(), {"13.12.2026", "09:05:01", 1796547901});
}

void CopyFixture(const ScanTestFolder& place, const std::string& name, const std::string& as) {
    // The fixture folder macro is joined to the name with no separator, so it must already end in
    // one.
    std::filesystem::copy_file(std::string(KARTOTEX_ARCHIVE_FIXTURES) + name, place / as);
}

// Each live row below the root as "location|name|size|file", keyed by location and name.
std::map<std::string, std::string> Rows(const Record& record, std::size_t from = 1) {
    // A key is location plus name, for example ".../archiv-sample.zip/" with "readme.txt"; rows
    // whose key is empty are left out as not live.
    std::map<std::string, std::string> rows;
    for (std::size_t row = from; row < record.items.ItemCount(); ++row) {
        const ItemView item = record.items[row];
        if (!item.key().empty()) {
            rows[std::string(item.location()) + std::string(item.actualName())] =
                std::to_string(item.size()) + (item.isFile() ? " file" : " folder");
        }
    }
    return rows;
}

// Returns the first match from row 1 on; when none matches, it records a failure and returns 0,
// the root's row, so that later checks still run.
std::size_t RowNamed(const Record& record, std::string_view location, std::string_view name) {
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].location() == location && record.items[row].actualName() == name) {
            return row;
        }
    }
    ADD_FAILURE() << "no row " << location << name;
    return 0;
}

} // namespace

TEST(ScanArchivesTest, EveryFixtureReadsAsAFolderUnderItsFileRow) {
    for (const char* fixture : {"sample.zip", "sample.7z", "sample.tar.gz", "sample.iso"}) {
        ScanTestFolder place;
        CopyFixture(place, fixture, std::string("archiv-") + fixture);
        // Each folder holds only the archive, so starting Rows at 2 leaves out both the root and
        // the archive's own row.
        const ScanResult result = Scan(place.Path(), {"*"}, true);
        ASSERT_EQ(result.outcome, ScanOutcome::Completed);
        EXPECT_EQ(result.unreadableArchives, 0U) << fixture;
        const std::string a = place.Path() + "/archiv-" + fixture + "/";
        // Folders hold the unpacked sizes of the files below them; the nested archive is a file.
        EXPECT_EQ(Rows(result.record, 2), (std::map<std::string, std::string>{
                                              {a + "readme.txt", "7 file"},
                                              {a + "složka", "18 folder"},
                                              {a + "složka/píseň.txt", "5 file"},
                                              {a + "složka/hluboko", "13 folder"},
                                              {a + "složka/hluboko/níž", "13 folder"},
                                              {a + "složka/hluboko/níž/dno.txt", "13 file"},
                                              {a + "vnořený.zip", "132 file"},
                                              {a + "prázdná", "0 folder"},
                                          }))
            << fixture;
        const Record& record = result.record;
        const std::size_t archive =
            RowNamed(record, place.Path() + "/", std::string("archiv-") + fixture);
        EXPECT_TRUE(record.items[archive].isFile());
        // Entries hang below the archive's row as a folder's below the folder's.
        const std::size_t folder = RowNamed(record, a, "složka");
        const std::size_t file = RowNamed(record, a + "složka/", "píseň.txt");
        EXPECT_EQ(record.tree.Parent(folder), archive);
        EXPECT_EQ(record.tree.Parent(file), folder);
        // Entry times come from the archive and go through the same formatter as file times on
        // disk.
        EXPECT_EQ(record.items[file].modified(), FileTimeText(1614834367)) << fixture;
        // The root's size is what the disk holds, not what the archive unpacks to.
        EXPECT_EQ(record.items[0].size(),
                  std::filesystem::file_size(place / (std::string("archiv-") + fixture)));
    }
}

TEST(ScanArchivesTest, ArchivesAreFilesAloneUnlessAskedFor) {
    ScanTestFolder place;
    CopyFixture(place, "sample.zip", "a.zip");
    // With archives off, the zip is one file row of its size on disk, with no entries below it.
    const ScanResult result = Scan(place.Path(), {"*"}, false);
    EXPECT_EQ(Rows(result.record),
              (std::map<std::string, std::string>{{place.Path() + "/a.zip", "981 file"}}));
}

TEST(ScanArchivesTest, TheFilterKeepsEntriesAsFilesOnTheDiskAndEmptyFoldersArePruned) {
    ScanTestFolder place;
    CopyFixture(place, "sample.tar.gz", "a.tar.gz");
    // The archive must pass the filter to be listed; inside it only .txt files are kept, and
    // folders left without a kept file go with the pruning, never the archive itself.
    const ScanResult result = Scan(place.Path(), {"gz", "dno.txt"}, true, true);
    const std::string a = place.Path() + "/a.tar.gz/";
    EXPECT_EQ(Rows(result.record), (std::map<std::string, std::string>{
                                       {place.Path() + "/a.tar.gz", "393 file"},
                                       {a + "složka", "18 folder"},
                                       {a + "složka/hluboko", "13 folder"},
                                       {a + "složka/hluboko/níž", "13 folder"},
                                       {a + "složka/hluboko/níž/dno.txt", "13 file"},
                                   }));
    // An archive whose entries the filter all drops stays as a file.
    const ScanResult none = Scan(place.Path(), {"gz"}, true, true);
    EXPECT_EQ(Rows(none.record),
              (std::map<std::string, std::string>{{place.Path() + "/a.tar.gz", "393 file"}}));
}

TEST(ScanArchivesTest, BrokenArchivesKeepWhatWasListedAndAreCounted) {
    ScanTestFolder place;
    CopyFixture(place, "damaged.zip", "damaged.zip");
    CopyFixture(place, "encrypted.7z", "encrypted.7z");
    CopyFixture(place, "encrypted.zip", "encrypted.zip");
    place.File("not-really.zip", "just text");
    const ScanResult result = Scan(place.Path(), {"*"}, true);
    // Four files look like archives here, but only three are counted as unreadable.
    EXPECT_EQ(result.unreadableArchives, 3U);
    const std::map<std::string, std::string> rows = Rows(result.record);
    // Entries listed before reading failed stay in the record with their sizes.
    EXPECT_EQ(rows.at(place.Path() + "/damaged.zip/první.bin"), "2000 file");
    EXPECT_EQ(rows.at(place.Path() + "/encrypted.zip/složka/píseň.txt"), "5 file");
    // The archives that gave no entries still keep their own file rows.
    EXPECT_EQ(rows.count(place.Path() + "/encrypted.7z"), 1U);
    EXPECT_EQ(rows.count(place.Path() + "/not-really.zip"), 1U);
}

TEST(ScanArchivesTest, CraftedEntriesStayInsideTheArchivesPlace) {
    ScanTestFolder place;
    place.File("crafted.tar", CraftArchive({{"../../../escape.txt", false, 3},
                                            {"/etc/passwd", false, 4},
                                            {"\x9A"
                                             "um.txt"}},
                                           CraftedFormat::Tar));
    const ScanResult result = Scan(place.Path(), {"*"}, true);
    const std::string a = place.Path() + "/crafted.tar/";
    const std::map<std::string, std::string> rows = Rows(result.record, 2);
    // ".." parts and the leading slash are dropped, so no path leaves the archive; "/etc/passwd"
    // creates an "etc" folder holding its 4 bytes, and the entry with a non-UTF-8 name and no
    // given size comes out under the name shown with size 0.
    EXPECT_EQ(rows, (std::map<std::string, std::string>{{a + "escape.txt", "3 file"},
                                                        {a + "etc", "4 folder"},
                                                        {a + "etc/passwd", "4 file"},
                                                        {a + "šum.txt", "0 file"}}));
}

TEST(ScanArchivesTest, ManyEntriesComeInBatchesWithTheirOwnRows) {
    // More entries than one batch of rows holds, in folders of a hundred.
    std::vector<test::CraftedEntry> entries;
    for (int i = 0; i < 10'000; ++i) {
        // Entries d0 through d99 hold a hundred 1-byte files each, for example entry 742 becomes
        // d7/f742.
        entries.push_back({"d" + std::to_string(i / 100) + "/f" + std::to_string(i), false, 1});
    }
    ScanTestFolder place;
    place.File("many.tar.gz", CraftArchive(entries, CraftedFormat::TarGz));
    // A file after the archive checks that rows added after the entry batches are still numbered
    // in order.
    place.File("after.txt", "x");
    const ScanResult result = Scan(place.Path(), {"*"}, true);
    const Record& record = result.record;
    // The root, the archive, 100 folders, 10,000 files and after.txt give 10,102 rows.
    ASSERT_EQ(record.items.ItemCount(), 1U + 1 + 100 + 10'000 + 1);
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        // Every row's key is the key of its position, including rows that came in later batches.
        ASSERT_EQ(record.items[row].key(), ItemKey(row));
    }
    const std::string a = place.Path() + "/many.tar.gz/";
    const std::size_t d7 = RowNamed(record, a, "d7");
    // d7 sums its hundred 1-byte files, and the tree has exactly one node for each item row.
    EXPECT_EQ(record.items[d7].size(), 100U);
    EXPECT_EQ(record.tree.Children(d7).size(), 100U);
    EXPECT_EQ(record.tree.NodeCount(), record.items.ItemCount());
}

} // namespace kartotex
