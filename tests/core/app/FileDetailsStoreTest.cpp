// The details of photos, videos and sounds read by a scan with the details choice: counted when
// broken, stored with the record under each file's path, kept beside its fingerprint, read again
// by an update with the record's own choices, found by a query, and none for a database of an
// earlier step.

#include "core/app/ItemDetails.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/RecordUpdate.h"
#include "core/app/SearchRecords.h"
#include "core/base/Cp1250.h"
#include "core/companion/CompanionStore.h"
#include "core/companion/SqliteDatabase.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <variant>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// The fixture media come from the folder named by KARTOTEX_FIXTURES and are copied under new names
// in SetUp.
const fs::path kMedia = fs::path(KARTOTEX_FIXTURES) / "media";

class FileDetailsStoreTest : public ::testing::Test {
  protected:
    // The stored keys are paths below the medium's root, so the photo is keyed
    // "dovolená/IMG_1.JPG". The cut photo becomes broken.jpg, and the text file gives a file with
    // no details.
    void SetUp() override {
        fs::create_directories(paths_.dataFolder);
        fs::create_directories(medium_ / "dovolená");
        fs::copy_file(kMedia / "photo.jpg", medium_ / "dovolená" / "IMG_1.JPG");
        fs::copy_file(kMedia / "video.mp4", medium_ / "video.mp4");
        fs::copy_file(kMedia / "song.flac", medium_ / "song.flac");
        fs::copy_file(kMedia / "truncated.jpg", medium_ / "broken.jpg");
        fs::copy_file(kMedia / "README.md", medium_ / "notes.txt");
    }

    ScanOptions Options(bool details) const {
        ScanOptions options;
        // The filter "*" takes every file, so the scans differ only in the details choice.
        options.filter = {"*"};
        options.details = details;
        return options;
    }

    ScanResult Scan(const ScanOptions& options) const {
        return RunScanCore(medium_.string(), options, FileTypeTable{}, {});
    }

    // A failed ASSERT here ends only this helper, not the test, which then goes on with entry_ as
    // it was.
    void Store(const ScanOptions& options) {
        ScanResult scanned = Scan(options);
        ASSERT_EQ(scanned.outcome, ScanOutcome::Completed);
        const Outcome stored =
            StoreRecordAs(paths_, "R", scanned.record.items, {},
                          RecordExtras{scanned.medium, options}, {}, scanned.details);
        ASSERT_TRUE(stored.ok) << stored.message;
        // Only "R" is stored, so the first listed entry is its entry.
        entry_ = ReadRecordList(paths_).entries.at(0);
    }

    // Path under the root -> the stored details, of the files that have them.
    std::map<std::string, MediaDetails> StoredDetails() const {
        std::map<std::string, MediaDetails> found;
        for (const auto& [path, row] :
             ReadItemExtras(paths_, ReadRecordList(paths_).entries.at(0))) {
            // Files whose rows hold no details are left out, so the map's size counts only files
            // with details.
            if (row.details) {
                found.emplace(path, *row.details);
            }
        }
        return found;
    }

    // Each call reads the record from disk again, so changes made in memory to an earlier copy are
    // not seen.
    Record Loaded() const {
        Record record;
        EXPECT_TRUE(
            LoadRecord(paths_, ReadRecordList(paths_).entries.at(0), FileTypeTable{}, record).ok);
        return record;
    }

    test::TempFolder home_;
    test::TempFolder folder_;
    fs::path medium_ = folder_.path() / "medium";
    CataloguePaths paths_ = CataloguePathsIn(home_.path());
    CdEntry entry_;
};

// Without the choice nothing is read or counted; with it, broken.jpg is both read and counted.
TEST_F(FileDetailsStoreTest, AScanReadsThemOnlyWithTheChoiceAndCountsTheBrokenFiles) {
    const ScanResult without = Scan(Options(false));
    EXPECT_TRUE(without.details.empty());
    EXPECT_EQ(without.unreadableDetails, 0U);

    const ScanResult with = Scan(Options(true));
    ASSERT_EQ(with.outcome, ScanOutcome::Completed);
    // The photo, the video, the sound, and what the cut photo held before it ends, which is
    // counted as unreadable too.
    EXPECT_EQ(with.details.size(), 4U);
    EXPECT_EQ(with.unreadableDetails, 1U);
    // Every entry points at a file row and holds some detail; the text file gives none, so 4 of
    // the 5 files have entries.
    for (const RowDetails& read : with.details) {
        EXPECT_TRUE(with.record.items[read.row].isFile());
        EXPECT_FALSE(read.details.Empty()) << with.record.items[read.row].actualName();
    }
}

TEST_F(FileDetailsStoreTest, AreStoredWithTheRecordAndShownForTheItemWhileItFits) {
    Store(Options(true));
    const std::map<std::string, MediaDetails> stored = StoredDetails();
    ASSERT_EQ(stored.size(), 4U);
    // The EXIF of broken.jpg lies before the cut, so its camera make survives.
    EXPECT_EQ(stored.at("broken.jpg").cameraMake, "Canon"); // its EXIF lies before the cut
    const MediaDetails& photo = stored.at("dovolená/IMG_1.JPG");
    EXPECT_EQ(photo.taken, "2019-05-04 12:34:56");
    EXPECT_EQ(photo.cameraModel, "Canon EOS 5D Mark IV");
    EXPECT_EQ(photo.width, 64U);
    EXPECT_EQ(stored.at("video.mp4").durationMs, 2000U);
    EXPECT_EQ(stored.at("song.flac").durationMs, 100U);

    Record record = Loaded();
    std::optional<std::size_t> photoRow;
    // The search starts at row 1, leaving row 0 out.
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].actualName() == "IMG_1.JPG") {
            photoRow = row;
        }
    }
    ASSERT_TRUE(photoRow);
    EXPECT_EQ(StoredItemDetails(paths_, entry_, record.items, *photoRow), photo);
    // A size of 1 no longer matches what was stored with the details, so no details are returned
    // for the row.
    record.items.SetSize(*photoRow, 1);
    EXPECT_FALSE(StoredItemDetails(paths_, entry_, record.items, *photoRow));
    // A blank entry names no stored record, so the same row finds nothing.
    EXPECT_FALSE(StoredItemDetails(paths_, CdEntry{}, Loaded().items, *photoRow));
}

TEST_F(FileDetailsStoreTest, AFingerprintAddedLaterKeepsThemAndTheyKeepAFingerprint) {
    Store(Options(true));
    const Record record = Loaded();
    std::vector<RowFingerprint> fingerprints;
    for (const std::uint32_t row : FileRows(record.items)) {
        // These fingerprints are made up from the row number and 7; any value does, since only
        // their presence is checked.
        fingerprints.push_back({row, ContentFingerprint{row, 7}});
    }
    {
        const CatalogueLock lock(paths_);
        ASSERT_FALSE(
            WriteItemExtras(lock, paths_, entry_, ExtrasOfRows(record.items, fingerprints)).failed);
    }
    // Writing the fingerprints alone keeps all 4 sets of details.
    EXPECT_EQ(StoredDetails().size(), 4U);
    const ScanResult again = Scan(Options(true));
    {
        const CatalogueLock lock(paths_);
        // Writing the details alone keeps the fingerprints: video.mp4 has both, and notes.txt
        // keeps a fingerprint with no details.
        ASSERT_FALSE(
            WriteItemExtras(lock, paths_, entry_, ExtrasOfRows(record.items, {}, again.details))
                .failed);
    }
    const ItemExtrasByPath rows = ReadItemExtras(paths_, entry_);
    EXPECT_TRUE(rows.at("video.mp4").content);
    EXPECT_TRUE(rows.at("video.mp4").details);
    EXPECT_TRUE(rows.at("notes.txt").content);
    EXPECT_FALSE(rows.at("notes.txt").details);
}

TEST_F(FileDetailsStoreTest, AnUpdateReadsThemAgainWithTheRecordsOwnChoices) {
    Store(Options(true));
    const std::optional<RecordExtras> extras = ReadRecordExtras(paths_, entry_);
    // The update's choices come from the stored record and its extras; details is on because Store
    // used it.
    const std::optional<ScanOptions> choices = RecordScanChoices(Loaded(), extras);
    ASSERT_TRUE(choices);
    EXPECT_TRUE(choices->details);

    fs::copy_file(kMedia / "video.mkv", medium_ / "dovolená" / "klip.mkv");
    const RecordUpdate update =
        UpdateFromMedium(Loaded(), extras, "R", medium_.string(), *choices, FileTypeTable{}, {});
    ASSERT_TRUE(update.outcome.ok) << update.outcome.message;
    // The one unreadable file, broken.jpg, is counted by the update as well.
    EXPECT_EQ(update.unreadableDetails, 1U);
    // The update's extras and item edits must go with the save, or the new file's details are not
    // stored.
    ASSERT_TRUE(
        SaveRecordInPlace(paths_, "R", update.record.items, {}, update.extras, update.itemEdits)
            .ok);
    const std::map<std::string, MediaDetails> stored = StoredDetails();
    // 5: the earlier 4 plus klip.mkv.
    EXPECT_EQ(stored.size(), 5U);
    EXPECT_EQ(stored.at("dovolená/klip.mkv").durationMs, 3000U);
    EXPECT_EQ(stored.at("dovolená/klip.mkv").width, 40U);
}

TEST_F(FileDetailsStoreTest, ADatabaseOfAnEarlierStepReadsNoneUntilAChangeBringsItUpToDate) {
    Store(Options(true));
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        // Dropping the details columns and setting user_version to 5 turns the database back into
        // an earlier step.
        ASSERT_TRUE(db.Run("ALTER TABLE item_extras DROP COLUMN taken; "
                           "ALTER TABLE item_extras DROP COLUMN camera_make; "
                           "ALTER TABLE item_extras DROP COLUMN camera_model; "
                           "ALTER TABLE item_extras DROP COLUMN width; "
                           "ALTER TABLE item_extras DROP COLUMN height; "
                           "ALTER TABLE item_extras DROP COLUMN duration_ms; "
                           "ALTER TABLE record_extras DROP COLUMN scan_details; "
                           "PRAGMA user_version = 5"));
    }
    // The 4 rows are still read, but with no details.
    EXPECT_EQ(ReadItemExtras(paths_, entry_).size(), 4U); // the rows, without their details
    EXPECT_TRUE(StoredDetails().empty());
    const std::optional<RecordExtras> extras = ReadRecordExtras(paths_, entry_);
    ASSERT_TRUE(extras && extras->scanChoices);
    // With the scan_details column gone, the stored choice reads as no details.
    EXPECT_FALSE(extras->scanChoices->details);

    const ScanResult scanned = Scan(Options(true));
    const CatalogueLock lock(paths_);
    // Writing extras brings the database up to date, so the 4 sets of details are stored and read
    // again.
    ASSERT_FALSE(WriteItemExtras(lock, paths_, entry_,
                                 ExtrasOfRows(scanned.record.items, {}, scanned.details))
                     .failed);
    EXPECT_EQ(StoredDetails().size(), 4U);
}

TEST_F(FileDetailsStoreTest, AQueryOverTheStoredRecordsFindsItemsByTheirDetails) {
    Store(Options(true));
    const auto hits = [this](const std::string& text) {
        const std::variant<Query, QueryError> parsed = ParseQuery(text);
        EXPECT_TRUE(std::holds_alternative<Query>(parsed)) << text;
        std::set<std::string> names;
        const Outcome searched = SearchRecords(
            paths_, std::get<Query>(parsed), [&](const CdEntry&, const QueryHit& hit) {
                // The matched names are decoded from Cp1250 before they are compared.
                names.insert(DecodeCp1250(hit.item->Text(TextField::ActualName)));
                return true;
            });
        EXPECT_TRUE(searched.ok) << searched.message;
        return names;
    };
    using Names = std::set<std::string>;
    // "canon" finds the make stored as "Canon", and "taken:2019-05" matches the start of
    // "2019-05-04 12:34:56".
    EXPECT_EQ(hits("camera:canon"), (Names{"IMG_1.JPG", "broken.jpg"}));
    EXPECT_EQ(hits("taken:2019-05"), (Names{"IMG_1.JPG", "broken.jpg"}));
    // The video lasts 2000 ms and the song 100 ms, so 1 s lies between them.
    EXPECT_EQ(hits("duration:>1s"), Names{"video.mp4"});
    EXPECT_EQ(hits("duration:<1s"), Names{"song.flac"});
    EXPECT_EQ(hits("pixels:>1k"), (Names{"IMG_1.JPG", "broken.jpg"}));
    EXPECT_EQ(hits("pixels:<1k"), Names{"video.mp4"});
    // The negated camera term drops the photos, and ext accepts a list separated by commas.
    EXPECT_EQ(hits("-camera:canon ext:mp4,flac"), (Names{"song.flac", "video.mp4"}));

    // Details no longer fitting the item (another file of the same name) are not found.
    Record record = Loaded();
    for (std::size_t row = 1; row < record.items.ItemCount(); ++row) {
        if (record.items[row].actualName() == "IMG_1.JPG") {
            // A size of 1 makes IMG_1.JPG's details stop fitting, so after the save only
            // broken.jpg matches its camera.
            record.items.SetSize(row, 1);
        }
    }
    ASSERT_TRUE(SaveRecordInPlace(paths_, "R", record.items).ok);
    EXPECT_EQ(hits("camera:canon"), Names{"broken.jpg"});
}

TEST(TakenDateTextTest, IsWrittenAsTheProgramsOtherDatesAndLeavesAnOddTextAsItStands) {
    // A date and time becomes day.month.year with no leading zeros, and midnight shows the date
    // alone. Any other shape is shown unchanged: single-digit parts, a letter, "T" as the
    // separator, or a double dash.
    const std::pair<const char*, const char*> cases[] = {
        {"2019-05-04 12:34:56", "4.5.2019 12:34:56"},
        {"2019-12-31 00:00:00", "31.12.2019"}, // midnight, as the files' own dates
        {"2019-05-04", "4.5.2019"},
        {"", ""},
        {"2019-5-4 12:34", "2019-5-4 12:34"},
        {"2019-05-x4 1:2:3", "2019-05-x4 1:2:3"},
        {"2019-05-04T12:34:56", "2019-05-04T12:34:56"},
        {"2019--5-04", "2019--5-04"},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(TakenDateText(stored), shown) << stored;
    }
}

} // namespace
} // namespace kartotex
