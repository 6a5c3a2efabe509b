// The extras of a record's items through the changes of the catalogue: kept by a save, a rename
// and an update that carries an item over, gone with a deleted item or record, following a
// moved file, dropped for a changed one; never read for an item that no longer fits them.

#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionSchema.h"
#include "core/companion/SqliteDatabase.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace kartotex {
namespace {

// A root /m/ with the folder "d" holding "a.txt", and "b.txt" beside it.
std::vector<CdItem> Medium() {
    // Row 0 is the root, and the files a.txt (size 10) and b.txt (size 20) are rows 2 and 3, the
    // numbers the tests use.
    return {MakeItem(0, "/m/", "/m/", false, "", ""), MakeItem(1, "d", "/m/", false, "x 0", "4"),
            MakeItem(2, "a.txt", "/m/d/", true, "x 1", "4", 10),
            MakeItem(3, "b.txt", "/m/", true, "x 0", "4", 20)};
}

class ItemExtrasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two records of the same medium let a test check that changing one leaves the other's
        // extras alone.
        CatalogueBuilder().Add("R", Medium()).Add("S", Medium()).WriteTo(home_.path());
        test::GiveEveryRecordExtras(paths_);
        test::GiveEveryFileExtras(paths_);
    }

    CdEntry Entry(const std::string& name) const { return test::ListedEntry(paths_, name); }

    Record Loaded(const std::string& name) const {
        Record record;
        EXPECT_TRUE(LoadRecord(paths_, Entry(name), FileTypeTable{}, record).ok);
        return record;
    }

    std::set<std::string> PathsOf(const std::string& name) const {
        std::set<std::string> found;
        for (const auto& [path, row] : ReadItemExtras(paths_, Entry(name))) {
            found.insert(path);
        }
        return found;
    }

    // The count covers the item_extras rows of every record in the companion database.
    std::int64_t ItemRows() const { return test::CompanionRows(paths_, "item_extras"); }

    test::TempFolder home_;
    CataloguePaths paths_ = CataloguePathsIn(home_.path());
};

TEST_F(ItemExtrasTest, AreKeptUnderThePathBelowTheRootThroughSaveAndRename) {
    // The keys leave out the root "/m/": the folder, then the name.
    EXPECT_EQ(PathsOf("R"), (std::set<std::string>{"d/a.txt", "b.txt"}));
    Record record = Loaded("R");
    record.items.SetDisplayText(2, "jiný text");
    ASSERT_TRUE(SaveRecordInPlace(paths_, "R", record.items).ok);
    ASSERT_TRUE(RenameRecord(paths_, "R", "Nové").ok);
    EXPECT_EQ(PathsOf("Nové"), (std::set<std::string>{"d/a.txt", "b.txt"}));
    const ItemExtrasByPath rows = ReadItemExtras(paths_, Entry("Nové"));
    // After the rename, the content is still the fingerprint the helper gave the record while it
    // was named R.
    EXPECT_EQ(rows.at("b.txt").content, test::OwnedBy("R"));
    EXPECT_TRUE(ExtrasFitItem(rows.at("b.txt"), Loaded("Nové").items[3]));
}

TEST_F(ItemExtrasTest, OfADeletedItemOrRecordGo) {
    Record record = Loaded("R");
    // Blanking row 3 removes b.txt, and the save drops its extras for R alone; S keeps both files.
    record.items.BlankRow(3);
    ASSERT_TRUE(SaveRecordInPlace(paths_, "R", record.items).ok);
    EXPECT_EQ(PathsOf("R"), (std::set<std::string>{"d/a.txt"}));
    EXPECT_EQ(PathsOf("S"), (std::set<std::string>{"d/a.txt", "b.txt"}));
    ASSERT_TRUE(DeleteRecord(paths_, "S").ok);
    // After S is deleted, only R's d/a.txt row is left.
    EXPECT_EQ(ItemRows(), 1);
}

TEST_F(ItemExtrasTest, OfAMovedFileFollowItAndOfAChangedOneGo) {
    Record record = Loaded("R");
    ItemExtrasEdits edits;
    // A move renames a row's key and a drop removes the row, so only d/b.txt is left.
    edits.moved.emplace_back("b.txt", "d/b.txt");
    edits.dropped.push_back("d/a.txt");
    ASSERT_TRUE(SaveRecordInPlace(paths_, "R", record.items, {}, std::nullopt, edits).ok);
    EXPECT_EQ(PathsOf("R"), (std::set<std::string>{"d/b.txt"}));
}

TEST_F(ItemExtrasTest, DoNotFitAnItemWhoseSizeOrDateChanged) {
    const ItemExtrasByPath rows = ReadItemExtras(paths_, Entry("R"));
    std::vector<CdItem> items = Medium();
    // b.txt's size goes from 20 to 21 and a.txt gets a new date; each change alone stops the
    // extras fitting.
    items[3].size = 21;
    items[2].modified = "1.1.2020 10:00:00";
    const ItemTable changed = TableOf(items);
    EXPECT_FALSE(ExtrasFitItem(rows.at("b.txt"), changed[3]));
    EXPECT_FALSE(ExtrasFitItem(rows.at("d/a.txt"), changed[2]));
    EXPECT_TRUE(ExtrasFitItem(rows.at("d/a.txt"), TableOf(Medium())[2]));
}

TEST_F(ItemExtrasTest, ADatabaseOfAnEarlierStepHasNoneUntilAChangeBringsItUpToDate) {
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        // The item table, its indexes and the newer record columns are removed, and user_version
        // is set to 3.
        ASSERT_TRUE(db.Run("DROP INDEX record_extras_unsettled; DROP INDEX "
                           "record_extras_by_items_key; DROP TABLE item_extras; "
                           "ALTER TABLE record_extras DROP COLUMN "
                           "items_key; ALTER TABLE record_extras DROP COLUMN scan_fingerprints; "
                           "ALTER TABLE record_extras DROP COLUMN scan_details; "
                           "PRAGMA user_version = 3"));
    }
    // The record extras are still read after the downgrade, while item extras are gone.
    EXPECT_EQ(test::ExtrasOfListed(paths_), (test::ExtrasByName{{"R", "R"}, {"S", "S"}}));
    EXPECT_TRUE(PathsOf("R").empty());
    // A rename is a change, so it upgrades the schema to the current version, and T keeps the
    // extras S had.
    ASSERT_TRUE(RenameRecord(paths_, "S", "T").ok);
    SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadOnly, 0);
    EXPECT_EQ(SchemaVersionOf(db), CompanionSchemaVersion());
    EXPECT_EQ(test::ExtrasOfListed(paths_), (test::ExtrasByName{{"R", "R"}, {"T", "S"}}));
}

} // namespace
} // namespace kartotex
