/*
 * Tests for RunScanCore, which walks a place into a new record, fills its root row, reads the
 * medium holding the place and then prunes folders that keep no file. The helpers around it are
 * tested too. The root comment text from ScanInformationText and its reverse, ScanChoicesNotedIn,
 * are compared exactly. Pruning is checked through the live rows, those whose keys stay non-empty,
 * and through its progress reports. Cancelling, deleting a scanned folder and IsPlaceReady are
 * covered as well.
 */
#include "core/scan/ScanRun.h"
#include "core/edit/DeleteItem.h"
#include "core/medium/MediumReader.h"

#include "ScanTestFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kartotex {
namespace {

using scantest::ScanTestFolder;

// Built on first use and shared by all runs.
const FileTypeTable& FileTypes() {
    static const FileTypeTable table{DefaultFileTypes()};
    return table;
}

ScanOptions Options(std::vector<std::string> filter) {
    ScanOptions options;
    options.filter = std::move(filter);
    return options;
}

ScanResult Scan(const std::string& place, const ScanOptions& options,
                const PruneProgressCallback& onPruneProgress = {}) {
    // Every run gets the same scan moment, given as date text, time text and a number; the number
    // comes back as the medium's scanMoment.
    return RunScanCore(place, options, FileTypes(), {"13.12.2026", "09:05:01", 1796547901}, nullptr,
                       {}, onPruneProgress);
}

// Display texts of the live rows below the root.
std::set<std::string> LiveNames(const Record& record) {
    std::set<std::string> names;
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        // Removed rows stay in the table with an empty key, so only rows with a key are live.
        if (!record.items[row].key().empty()) {
            names.emplace(record.items[row].displayText());
        }
    }
    return names;
}

TEST(ScanRunTest, RootRowOfTheNewRecord) {
    ScanTestFolder place;
    place.File("a.txt", "12345");
    place.File("sub/b.bin", "123");
    for (const std::string name : {"", "Moje CD"}) {
        ScanOptions options = Options({"txt"});
        options.info = false;
        options.name = name;
        // With an empty name the root shows the place's path, otherwise the name; info is off, so
        // the root comment is "-" instead of the scan text.
        const ScanResult result = Scan(place.Path(), options);
        ASSERT_EQ(result.outcome, ScanOutcome::Completed);
        const CdItem root = result.record.items[0].ToCdItem();
        EXPECT_EQ(root.key, "x 0");
        EXPECT_TRUE(root.parentKey.empty() && root.relationship.empty());
        EXPECT_EQ(root.displayText, name.empty() ? place.Path() : name);
        EXPECT_EQ(root.actualName, place.Path());
        EXPECT_EQ(root.location, place.Path());
        EXPECT_EQ(root.image, kRecordRootImage);
        EXPECT_EQ(root.selectedImage, kRecordRootImage);
        EXPECT_FALSE(root.isFile);
        EXPECT_EQ(root.comment, "-");
        // The root's size sums every file below the place, 5 + 3 = 8, though the filter keeps only
        // a.txt.
        EXPECT_EQ(root.size, 8);
        EXPECT_TRUE(root.created.empty() && root.modified.empty());
        // Rows in use: root, a.txt and sub, which keeps no file but is the first kept entry or
        // is pruned; either way the live count matches the tree.
        EXPECT_EQ(result.record.items.LiveItemCount(), result.record.tree.NodeCount());
    }
}

// The volume holding the place is read with the scan, stamped with the scan's moment.
TEST(ScanRunTest, ReadsTheMediumOfThePlaceAtTheScanMoment) {
    ScanTestFolder place;
    place.File("a.txt", "12345");
    const ScanResult result = Scan(place.Path(), Options({"txt"}));
    ASSERT_EQ(result.outcome, ScanOutcome::Completed);
    // The expected identity is read separately for the same place and moment.
    const MediumIdentity expected = ReadMediumIdentity(place.Path(), 1796547901);
    EXPECT_EQ(result.medium.scanMoment, 1796547901);
    EXPECT_FALSE(result.medium.mountPoint.empty());
    EXPECT_EQ(result.medium.mountPoint, expected.mountPoint);
    EXPECT_EQ(result.medium.device, expected.device);
    EXPECT_EQ(result.medium.uuid, expected.uuid);
    EXPECT_TRUE(result.medium.totalBytes.has_value());
}

TEST(ScanRunTest, ScanInformationTextIsExact) {
    struct Case {
        std::vector<std::string> filter;
        bool mp3, ignoreEmpty;
        std::string tail;
    } cases[] = {
        {{"mp3", "wav"},
         false,
         true,
         "mp3; wav; \r\n\r\nNastavení: \r\n*Bez mp3 informací\r\n*Prázdné adresáře "
         "ignorovány\r\n"},
        {{"*"}, true, false, "*; \r\n\r\nNastavení: \r\n"},
        {{}, false, true, "\r\n\r\nNastavení: \r\n"},
    };
    for (const Case& c : cases) {
        ScanOptions options = Options(c.filter);
        options.mp3 = c.mp3;
        options.ignoreEmpty = c.ignoreEmpty;
        // Each filter entry is followed by "; ". The lines under the settings heading note that
        // mp3 is off and that empty folders are ignored. With no filter entries neither line
        // appears, though the third case has mp3 off and ignoring on.
        EXPECT_EQ(ScanInformationText(options, "13.12.2026", "09:05:01"),
                  "        +++ Kořen stromu +++\r\n\r\nScanováno 13.12.2026, v 09:05:01\r\n\r\n"
                  "Schéma:\r\n" +
                      c.tail);
    }
    ScanTestFolder place;
    const ScanResult result = Scan(place.Path(), Options({"txt"}));
    // With only the filter set, the run writes this same text into the root comment.
    EXPECT_EQ(result.record.items[0].comment(),
              ScanInformationText(Options({"txt"}), "13.12.2026", "09:05:01"));
}

TEST(ScanRunTest, ChoicesNotedInTheRootCommentAreReadBack) {
    struct Case {
        std::vector<std::string> filter;
        bool mp3, ignoreEmpty;
    } cases[] = {
        {{"mp3", "wav"}, false, true},
        {{"*"}, true, false},
        {{"jpg", "tif", "png"}, true, true},
    };
    for (const Case& c : cases) {
        ScanOptions noted = Options(c.filter);
        noted.mp3 = c.mp3;
        noted.ignoreEmpty = c.ignoreEmpty;
        std::string comment = ScanInformationText(noted, "13.12.2026", "09:05:01");
        // Reading must also survive a line the user added after the noted text; notSub is never
        // noted and reads back false.
        for (const std::string& text : {comment, comment + "a line of the user's own\r\n"}) {
            const std::optional<ScanOptions> read = ScanChoicesNotedIn(text);
            ASSERT_TRUE(read) << text;
            EXPECT_EQ(read->filter, c.filter);
            EXPECT_EQ(read->mp3, c.mp3);
            EXPECT_EQ(read->ignoreEmpty, c.ignoreEmpty);
            EXPECT_FALSE(read->notSub);
        }
    }
    const std::string noEntries = ScanInformationText(Options({}), "13.12.2026", "09:05:01");
    // Nothing is read back from "-", an empty text, the text of an empty filter, the heading
    // alone, or a text without the heading line.
    for (const std::string& text : {std::string("-"), std::string(), noEntries,
                                    std::string("        +++ Kořen stromu +++\r\n"),
                                    std::string("Moje hudba\r\nSchéma:\r\nmp3; \r\n")}) {
        EXPECT_FALSE(ScanChoicesNotedIn(text)) << text;
    }
}

// place/top/ holds: A/B/C/ (empty chain), F/G/song.txt, H/I/ (empty), t.txt
void LayOutPruning(const ScanTestFolder& place) {
    place.Folder("top/A/B/C");
    place.File("top/F/G/song.txt", "la");
    place.Folder("top/H/I");
    place.File("top/t.txt", "t");
}

TEST(ScanRunTest, PruningRemovesFoldersWithoutFilesBelowThem) {
    ScanTestFolder place;
    LayOutPruning(place);
    std::vector<double> progress;
    const ScanResult result =
        Scan(place.Path(), Options({"txt"}), [&](double percent) { progress.push_back(percent); });
    const Record& r = result.record;
    EXPECT_EQ(LiveNames(r), (std::set<std::string>{"top", "F", "G", "song.txt", "t.txt"}));
    EXPECT_EQ(r.items.ItemCount(), 11u);
    EXPECT_EQ(r.items.LiveItemCount(), 6u);
    EXPECT_EQ(r.tree.NodeCount(), 6u);
    // Candidates: C, B, A, F, I, H.
    ASSERT_EQ(progress.size(), 7u);
    // Progress starts at 0, ends at 100 and never goes down: 7 reports for the 6 candidates.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(ScanRunTest, FirstEntryUnderThePlaceStaysEvenWhenEmpty) {
    ScanTestFolder place;
    place.Folder("only/inner");
    std::size_t progressCalls = 0;
    // "only" is the first entry under the place and stays though empty; inner is pruned, leaving
    // the root and "only" live.
    const ScanResult result = Scan(place.Path(), Options({"*"}), [&](double) { ++progressCalls; });
    EXPECT_EQ(LiveNames(result.record), std::set<std::string>{"only"});
    EXPECT_EQ(result.record.items.LiveItemCount(), 2u);
    EXPECT_EQ(progressCalls, 1u); // one candidate: 0 and no further steps

    ScanTestFolder nothing;
    progressCalls = 0;
    // A place with nothing in it reports no progress at all.
    Scan(nothing.Path(), Options({"*"}), [&](double) { ++progressCalls; });
    EXPECT_EQ(progressCalls, 0u);
}

TEST(ScanRunTest, WithoutIgnoringOrWithNotSubNothingIsPruned) {
    ScanTestFolder place;
    LayOutPruning(place);
    place.Folder("second/empty");
    ScanOptions keepEmpty = Options({"txt"});
    keepEmpty.ignoreEmpty = false;
    // With ignoreEmpty off nothing is pruned: the 11 rows of the layout plus second and empty.
    EXPECT_EQ(Scan(place.Path(), keepEmpty).record.items.LiveItemCount(), 13u);

    ScanOptions notSub = Options({"txt"});
    notSub.notSub = true;
    // With notSub only top and second get rows and nothing is pruned; top's 3 bytes are song.txt's
    // 2 and t.txt's 1, and the root sums the same 3.
    const ScanResult result = Scan(place.Path(), notSub);
    EXPECT_EQ(LiveNames(result.record), (std::set<std::string>{"top", "second"}));
    const Record& r = result.record;
    for (std::size_t row = 1; row < r.items.ItemCount(); ++row) {
        EXPECT_EQ(r.items[row].size(), r.items[row].actualName() == "top" ? 3 : 0);
    }
    EXPECT_EQ(r.items[0].size(), 3);
}

TEST(ScanRunTest, ScannedFolderWithFileFirstAndThreeSubFoldersDeletesWhole) {
    ScanTestFolder place;
    place.File("top/a.txt");
    for (const std::string sub : {"S1", "S2", "S3"}) {
        place.File("top/" + sub + "/" + sub + ".txt");
    }
    ScanResult result = Scan(place.Path(), Options({"txt"}));
    Record& r = result.record;
    // Root, top, a.txt, three sub-folders and their three files: 9 rows.
    ASSERT_EQ(r.items.LiveItemCount(), 9u);
    bool confirmed = false;
    int questions = 0;
    // "x 1" is the key of top, the place's first entry. Deleting it asks once and also takes the
    // sub-folders that hang on top's first entry rather than on top, leaving only the root.
    EXPECT_TRUE(DeleteItem(r, "x 1", DeleteMode::User, confirmed, [&] {
        ++questions;
        return true;
    }));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(r.items.LiveItemCount(), 1u);
    EXPECT_EQ(r.tree.NodeCount(), 1u);
}

TEST(ScanRunTest, CancelledRunSaysSo) {
    ScanTestFolder place;
    place.File("a/b.txt");
    // Set before the run starts.
    std::atomic_bool cancel = true;
    const ScanResult result =
        RunScanCore(place.Path(), Options({"*"}), FileTypes(), {"d", "t"}, &cancel);
    EXPECT_EQ(result.outcome, ScanOutcome::Cancelled);
}

TEST(ScanRunTest, CancelDuringPruningStopsItAndSaysSo) {
    ScanTestFolder place;
    LayOutPruning(place);
    std::atomic_bool cancel = false;
    int reports = 0;
    const ScanResult result = RunScanCore(place.Path(), Options({"txt"}), FileTypes(), {"d", "t"},
                                          &cancel, {}, [&](double) {
                                              ++reports;
                                              cancel = true; // the user presses Zrušit at once
                                          });
    // The first progress report sets the flag, so pruning stops before removing anything and every
    // row stays live.
    EXPECT_EQ(result.outcome, ScanOutcome::Cancelled);
    EXPECT_EQ(reports, 1); // no folder was removed after the cancel
    EXPECT_EQ(result.record.items.LiveItemCount(), result.record.items.ItemCount());
}

TEST(ScanRunTest, PlaceIsReadyWhenItListsAsAFolder) {
    ScanTestFolder place;
    place.File("file.txt");
    place.Folder("empty");
    // A path is ready when it opens as a folder, with or without a trailing "/"; a file, a missing
    // path and the empty text are not.
    EXPECT_TRUE(IsPlaceReady(place.Path()));
    EXPECT_TRUE(IsPlaceReady(place.Path() + "/"));
    EXPECT_TRUE(IsPlaceReady(place.Path() + "/empty"));
    EXPECT_FALSE(IsPlaceReady(place.Path() + "/file.txt"));
    EXPECT_FALSE(IsPlaceReady(place.Path() + "/missing"));
    EXPECT_FALSE(IsPlaceReady(""));
    // An empty place is no place, never the root of the file system.
    EXPECT_EQ(Scan("", Options({"*"})).record.items.ItemCount(), 1u);
}

} // namespace
} // namespace kartotex
