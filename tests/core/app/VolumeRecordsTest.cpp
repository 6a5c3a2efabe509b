// Which stored records a volume is the medium of: UUID first, then label and capacity, every
// candidate returned.

#include "core/app/VolumeRecords.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

// Builds a medium from its three parts; the cases below treat an empty uuid or label, or a nullopt
// capacity, as unknown.
MediumIdentity Volume(const std::string& uuid, const std::string& label,
                      std::optional<std::uint64_t> total) {
    MediumIdentity volume;
    volume.uuid = uuid;
    volume.label = label;
    volume.totalBytes = total;
    return volume;
}

// Wraps a medium as record extras, the form that both MatchVolume and StoreRecordAs take.
RecordExtras ExtrasOf(const MediumIdentity& medium) {
    RecordExtras extras;
    extras.medium = medium;
    return extras;
}

TEST(MatchVolume, FindsEveryRecordByUuidElseByLabelAndCapacity) {
    // MatchVolume returns positions in this list; the nullopt at position 3 stands for a record
    // without extras and must be skipped.
    const std::vector<std::optional<RecordExtras>> media{
        ExtrasOf(Volume("U1", "A", 100)),
        ExtrasOf(Volume("U1", "B", 200)), // a clone of the disk before
        ExtrasOf(Volume("", "C", 300)),
        std::nullopt, // a record without extras
        ExtrasOf(Volume("U2", "C", 300)),
        ExtrasOf(Volume("", "", 400)),
        ExtrasOf(Volume("", "D", std::nullopt)),
    };
    // For "U9", record 4 matches by label and capacity even though its stored UUID is U2, so a
    // differing UUID does not rule a record out once the fallback applies; "c" against "C" shows
    // that labels match case-sensitively.
    const struct {
        const char* what;
        MediumIdentity volume;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"two records share the UUID", Volume("U1", "X", 1), {0, 1}},
        {"the UUID wins over label and capacity", Volume("U2", "C", 300), {4}},
        {"an unknown UUID falls back to label and capacity", Volume("U9", "C", 300), {2, 4}},
        {"no UUID: label and capacity", Volume("", "C", 300), {2, 4}},
        {"another capacity", Volume("", "C", 301), {}},
        {"another label", Volume("", "c", 300), {}},
        {"an empty label matches nothing", Volume("", "", 400), {}},
        {"an unknown capacity matches nothing", Volume("", "D", std::nullopt), {}},
        {"nothing known", Volume("", "", std::nullopt), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchVolume(c.volume, media), c.expected) << c.what;
    }
}

TEST(VolumeKey, IsTheUuidElseLabelAndCapacityElseNothing) {
    // The key uses the UUID when there is one. Without it, the key needs both a label and a
    // capacity, written as "label (bytes B)", and it is empty otherwise.
    EXPECT_EQ(VolumeKey(Volume("1234-ABCD", "DISK", 100)), "UUID 1234-ABCD");
    EXPECT_EQ(VolumeKey(Volume("", "DISK", 100)), "DISK (100 B)");
    EXPECT_EQ(VolumeKey(Volume("", "DISK", std::nullopt)), "");
    EXPECT_EQ(VolumeKey(Volume("", "", 100)), "");
}

TEST(FindRecordsOfVolume, ReadsTheStoredMediaOfTheListedRecords) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    CatalogueBuilder().Add("Bez médií", SampleItems()).WriteTo(home.path());
    // Records stored with extras get their medium kept; "Bez médií" comes from the builder with
    // none.
    ASSERT_TRUE(StoreRecordAs(paths, "Klon", TableOf(SampleItems("/b/")), {},
                              ExtrasOf(Volume("U1", "B", 200)))
                    .ok);
    ASSERT_TRUE(StoreRecordAs(paths, "Disk", TableOf(SampleItems("/a/")), {},
                              ExtrasOf(Volume("U1", "A", 100)))
                    .ok);
    ASSERT_TRUE(StoreRecordAs(paths, "Jiný", TableOf(SampleItems("/c/")), {},
                              ExtrasOf(Volume("U2", "C", 300)))
                    .ok);
    // A rename keeps the extras under the new name, so "Kopie" still matches U1.
    ASSERT_TRUE(RenameRecord(paths, "Klon", "Kopie").ok);

    const auto names = [&](const MediumIdentity& volume) {
        const VolumeRecords found = FindRecordsOfVolume(paths, volume);
        EXPECT_EQ(found.problem, "");
        std::vector<std::string> listed;
        for (const CdEntry& entry : found.records) {
            listed.push_back(entry.name);
        }
        return listed;
    };
    // Results follow the list order, where a record stored later comes first: stored as Klon,
    // Disk, Jiný, the list reads Jiný, Disk, Kopie.
    EXPECT_EQ(names(Volume("U1", "", std::nullopt)), (std::vector<std::string>{"Disk", "Kopie"}));
    EXPECT_EQ(names(Volume("", "C", 300)), std::vector<std::string>{"Jiný"});
    EXPECT_EQ(names(Volume("U3", "", std::nullopt)), std::vector<std::string>{});

    // A record rewritten by a program that keeps no extras has none any more.
    ASSERT_TRUE(SaveRecordInPlace(paths, "Jiný", TableOf(SampleItems("/jinde/"))).ok);
    EXPECT_EQ(names(Volume("U2", "", std::nullopt)), std::vector<std::string>{"Jiný"})
        << "a save in place keeps the extras it has";
    // A freshly written catalogue replaces the records, and the new "Disk" is not matched by the
    // medium stored for the old one.
    CatalogueBuilder().Add("Disk", SampleItems("/x/")).WriteTo(home.path());
    EXPECT_EQ(names(Volume("U1", "", std::nullopt)), std::vector<std::string>{});
}

} // namespace
} // namespace kartotex
