#include "core/app/Messages.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class RecordName : public ::testing::Test {
  protected:
    test::TempFolder home;
    CataloguePaths paths = CataloguePathsIn(home.path());

    void SetUp() override {
        std::filesystem::create_directories(paths.dataFolder);
        test::WriteFile(paths.listFile, "");
        test::WriteFile(paths.dataFile, "");
    }
};

// Two names that would both be stored as "?mega" must not both be taken: a name the code page
// cannot hold is refused before anything is written.
TEST_F(RecordName, ANameTheCataloguesCodePageCannotHoldIsRefused) {
    const struct {
        const char* name;
        NameVerdict verdict;
    } cases[] = {
        {"Ωmega", NameVerdict::Refused},
        {"Ψmega", NameVerdict::Refused},
        {"日本", NameVerdict::Refused},
        {"Kůň \xC3", NameVerdict::Refused}, // a cut UTF-8 sequence
        {"Žluťoučký kůň", NameVerdict::Free},
        {"ţ a ˙", NameVerdict::Free}, // letters of the code page, harmless in the list file
    };
    for (const auto& c : cases) {
        const NameCheck check = CheckNewRecordName(paths, c.name);
        EXPECT_EQ(check.verdict, c.verdict) << c.name;
        if (c.verdict == NameVerdict::Refused) {
            EXPECT_EQ(check.message, messages::kNameNotStorable) << c.name;
        }
    }
    const Outcome refused = StoreRecordAs(paths, "Ωmega", TableOf(SampleItems()));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, messages::kNameNotStorable);
    EXPECT_EQ(test::FileBytes(paths.listFile), "");
    EXPECT_EQ(test::FileBytes(paths.dataFile), "");
}

TEST_F(RecordName, SeparatorLettersStayInTheListFileAndLeaveOnlyTheDataFile) {
    ASSERT_TRUE(StoreRecordAs(paths, "Sbírka ţ˙", TableOf(SampleItems())).ok);
    EXPECT_TRUE(test::FileBytes(paths.listFile).starts_with("Sb\xEDrka \xFE\xFF\r\n"));
    const RecordListRead list = ReadRecordList(paths);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].name, "Sbírka ţ˙");
    // The stored name is what the duplicate check compares, ignoring case.
    EXPECT_EQ(CheckNewRecordName(paths, "SBÍRKA Ţ˙").verdict, NameVerdict::InUse);
    EXPECT_EQ(CheckNewRecordName(paths, "Sbírka ??").verdict, NameVerdict::Free);

    Record loaded;
    const FileTypeTable noTypes;
    ASSERT_TRUE(LoadRecord(paths, list.entries[0], noTypes, loaded).ok);
    EXPECT_EQ(loaded.items.ItemCount(), SampleItems().size());
}

// A new record and a stored record's new name are checked by one rule in one order: a name
// with several faults is refused for the first of them either way.
TEST_F(RecordName, ANewRecordAndANewNameAreRefusedAlike) {
    ASSERT_TRUE(StoreRecordAs(paths, "Hudba", TableOf(SampleItems())).ok);
    ASSERT_TRUE(StoreRecordAs(paths, "Filmy", TableOf(SampleItems())).ok);
    const std::string list = test::FileBytes(paths.listFile);
    const struct {
        const char* name;
        const char* asNew;    // refusal of a new record of that name; empty when free
        const char* asRename; // refusal of "Filmy" renamed to it
    } cases[] = {
        {"", messages::kNameEmpty, messages::kNameEmpty},
        {"Ω\nmega", messages::kNameHasLineBreak, messages::kNameHasLineBreak},
        {"Hudba\r", messages::kNameHasLineBreak, messages::kNameHasLineBreak},
        {"HUDBA Ω", messages::kNameNotStorable, messages::kNameNotStorable},
        {"hudba", messages::kNameInUse, messages::kRenameNameInUse},
        {"FILMY", messages::kNameInUse, messages::kRenameSameName},
        {"Knihy", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNewRecordName(paths, c.name).message, c.asNew) << c.name;
        const Outcome stored = StoreRecordAs(paths, c.name, TableOf(SampleItems()));
        EXPECT_EQ(stored.message, c.asNew) << c.name;
        if (stored.ok) {
            ASSERT_TRUE(DeleteRecord(paths, c.name).ok);
        }
        const Outcome renamed = RenameRecord(paths, "Filmy", c.name);
        EXPECT_EQ(renamed.message, c.asRename) << c.name;
        if (renamed.ok) {
            ASSERT_TRUE(RenameRecord(paths, c.name, "Filmy").ok);
        }
        EXPECT_EQ(test::FileBytes(paths.listFile), list) << c.name;
    }
}

} // namespace
} // namespace kartotex
