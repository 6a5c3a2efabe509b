/*
 * Tests reading the record list and storing, checking, loading and saving records in a temporary
 * data home. ReadRecordList reports the entries, a state and a problem message. CheckNewRecordName
 * and StoreRecordAs judge a name against the list as it stands now, and they refuse every name
 * while the list is damaged. LoadRecord fills a Record from an entry's block, and
 * SaveRecordInPlace rewrites a record already in the list. A half-finished save, where a list copy
 * sits beside an already replaced data file, is read as finished and completed by the next save.
 */
#include "core/app/RecordLoadSave.h"
#include "core/app/Messages.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class RecordLoadSave : public ::testing::Test {
  protected:
    test::TempFolder home;
    CataloguePaths paths = CataloguePathsIn(home.path());
};

// With no files at all, the list is Missing rather than damaged, and neither the read nor the name
// check creates anything in the folder.
TEST_F(RecordLoadSave, AnEmptyDataHomeIsAnEmptyCatalogueAndStaysEmpty) {
    const RecordListRead list = ReadRecordList(paths);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.state, StoredFileState::Missing);
    EXPECT_EQ(list.problem, "");
    EXPECT_EQ(CheckNewRecordName(paths, "Nova").verdict, NameVerdict::Free);
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST_F(RecordLoadSave, AListThatCannotBeTrustedIsToldAndTakesNoNewRecord) {
    const CatalogueBuilder stored = CatalogueBuilder().Add("Stará", SampleItems());
    const struct {
        const char* what;
        std::string list;
        const char* problem;
    } cases[] = {
        {"ends inside an entry", stored.listBytes + "Nova\r\n 1 \r\n", messages::kListDamaged},
        {"a number line holds no number", "Stará\r\n 1 \r\n deset \r\n 3 \r\n",
         messages::kListDamaged},
    };
    // Both lists read with kListDamaged. A new name is then refused with kCatalogueDamaged by both
    // the check and the store, and the store writes nothing.
    for (const auto& c : cases) {
        WriteCatalogueFiles(home.path(), c.list, stored.dataBytes);
        EXPECT_EQ(ReadRecordList(paths).problem, c.problem) << c.what;
        const NameCheck check = CheckNewRecordName(paths, "Nova");
        EXPECT_EQ(check.verdict, NameVerdict::Refused) << c.what;
        EXPECT_EQ(check.message, messages::kCatalogueDamaged) << c.what;

        const Outcome stored2 = StoreRecordAs(paths, "Nova", TableOf(SampleItems()));
        EXPECT_FALSE(stored2.ok) << c.what;
        EXPECT_EQ(stored2.message, messages::kCatalogueDamaged) << c.what;
        EXPECT_EQ(test::FileBytes(paths.listFile), c.list) << c.what;
        EXPECT_EQ(test::FileBytes(paths.dataFile), stored.dataBytes) << c.what;
    }

    std::filesystem::remove(paths.listFile);
    // A directory where the list file should be gives kListUnreadable rather than kListDamaged,
    // and new names are still refused.
    std::filesystem::create_directory(paths.listFile);
    EXPECT_EQ(ReadRecordList(paths).problem, messages::kListUnreadable);
    EXPECT_EQ(CheckNewRecordName(paths, "Nova").verdict, NameVerdict::Refused);
}

TEST_F(RecordLoadSave, NamesAreCheckedAgainstTheListAsItIsNow) {
    // Empty list and data files make a catalogue with no records, which the store can add to.
    WriteCatalogueFiles(home.path(), "", "");
    ASSERT_TRUE(StoreRecordAs(paths, "Hudba", TableOf(SampleItems())).ok);
    const struct {
        const char* name;
        NameVerdict verdict;
        const char* message;
    } cases[] = {
        {"Filmy", NameVerdict::Free, ""},
        {"Hudba", NameVerdict::InUse, messages::kNameInUse},
        {"HUDBA", NameVerdict::InUse, messages::kNameInUse},
        {"Hud\nba", NameVerdict::Refused, messages::kNameHasLineBreak},
    };
    // Names match ignoring case, so "HUDBA" is in use. A line break is refused outright rather
    // than checked for a match.
    for (const auto& c : cases) {
        const NameCheck check = CheckNewRecordName(paths, c.name);
        EXPECT_EQ(check.verdict, c.verdict) << c.name;
        EXPECT_EQ(check.message, c.message) << c.name;
    }
    // The store itself refuses a name taken since the user chose it.
    const std::string before = test::FileBytes(paths.listFile);
    const Outcome again = StoreRecordAs(paths, "hudba", TableOf(SampleItems()));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, messages::kNameInUse);
    EXPECT_EQ(test::FileBytes(paths.listFile), before);
}

TEST_F(RecordLoadSave, AStoredRecordLoadsBackAndADamagedOneWarns) {
    WriteCatalogueFiles(home.path(), "", "");
    ASSERT_TRUE(StoreRecordAs(paths, "Hudba", TableOf(SampleItems())).ok);
    RecordListRead list = ReadRecordList(paths);
    ASSERT_EQ(list.entries.size(), 1u);
    Record record;
    const Outcome loaded = LoadRecord(paths, list.entries[0], FileTypeTable{}, record);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(record.items.LiveItemCount(), SampleItems().size());

    // Shortening the entry's length by 5 bytes cuts its block. The load still returns ok, but with
    // a kRecordDamaged warning.
    list.entries[0].length -= 5;
    const Outcome cut = LoadRecord(paths, list.entries[0], FileTypeTable{}, record);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.message, messages::kRecordDamaged);
    EXPECT_EQ(cut.severity, Severity::Warning);
}

TEST_F(RecordLoadSave, SavingInPlaceNeedsTheRecordInTheList) {
    WriteCatalogueFiles(home.path(), "", "");
    ASSERT_TRUE(StoreRecordAs(paths, "Hudba", TableOf(SampleItems())).ok);
    ItemTable moved = TableOf(SampleItems("/jinde/"));
    EXPECT_TRUE(SaveRecordInPlace(paths, "Hudba", moved).ok);
    ItemTable unstored = TableOf(SampleItems());
    // Saving in place looks the name up in the list, so a name that was never stored gives
    // kNotStored.
    const Outcome missing = SaveRecordInPlace(paths, "Filmy", unstored);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, messages::kNotStored);
}

TEST_F(RecordLoadSave, ASaveLeftHalfwayIsReadAsFinishedAndFinishedBeforeTheNextSave) {
    // The data file was replaced with B's block grown; the list file is still the old one.
    const CatalogueBuilder before =
        CatalogueBuilder().Add("A", SampleItems("/a/")).Add("B", SampleItems("/b/"));
    const CatalogueBuilder after =
        CatalogueBuilder().Add("A", SampleItems("/a/")).Add("B", SampleItems("/b/mnohem/delsi/"));
    // The list copy holds the new list, so the read must use it, not the old list file, to find
    // B's grown block.
    WriteCatalogueFiles(home.path(), before.listBytes, after.dataBytes);
    test::WriteFile(paths.listCopy, after.listBytes);

    const RecordListRead list = ReadRecordList(paths);
    EXPECT_EQ(list.state, StoredFileState::Sound);
    ASSERT_EQ(list.entries.size(), 2u);
    Record record;
    EXPECT_EQ(LoadRecord(paths, list.entries[1], FileTypeTable{}, record).message, "");
    EXPECT_EQ(record.items[0].location(), "/b/mnohem/delsi/");
    EXPECT_EQ(test::FileBytes(paths.listFile), before.listBytes); // reading writes nothing

    ItemTable changed = TableOf(SampleItems("/a/"));
    // A is saved with the items it already had, so its block keeps its size and the data file must
    // still equal after's.
    ASSERT_TRUE(SaveRecordInPlace(paths, "A", changed).ok);
    // The save rewrote the finished list, not the old one.
    EXPECT_EQ(test::FileBytes(paths.dataFile), after.dataBytes);
    const CdListReadResult saved = ParseCdList(test::FileBytes(paths.listFile));
    const CdListReadResult expected = ParseCdList(after.listBytes);
    ASSERT_EQ(saved.entries.size(), expected.entries.size());
    // Only positions and lengths are compared, because those values show which list the save
    // started from.
    for (std::size_t i = 0; i < saved.entries.size(); ++i) {
        EXPECT_EQ(saved.entries[i].position, expected.entries[i].position) << i;
        EXPECT_EQ(saved.entries[i].length, expected.entries[i].length) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(paths.listCopy));
}

} // namespace
} // namespace kartotex
