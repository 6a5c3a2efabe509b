/*
 * Tests UpdateFromMedium, which rescans a place into a stored record, and RecordScanChoices, which
 * recovers the scan options a record was made with. An update keeps the root's name and appends an
 * update line to the root comment. It also keeps the comments of items still present and reports
 * the added and removed items. The choices come from the record's extras when those hold them, and
 * otherwise from options written into the root comment.
 */
#include "core/app/RecordUpdate.h"

#include "core/app/Messages.h"
#include "core/scan/ScanTestFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

ScanOptions TextFiles() {
    ScanOptions options;
    options.filter = {"txt"};
    return options;
}

TEST(RecordUpdateTest, TheRootKeepsNameAndCommentWithTheMomentAddedAndItemsKeepTheirTexts) {
    scantest::ScanTestFolder place;
    place.File("keep.txt", "k");
    place.File("gone.txt", "g");
    const FileTypeTable noTypes;
    ScanOptions first = TextFiles();
    first.name = "Disk";
    ScanResult scanned = RunScanCore(place.Path(), first, noTypes, {"1.1.2026", "08:00:00", 0});
    Record& stored = scanned.record;
    // Row 0 is the root, so the items start at row 1.
    for (std::size_t row = 1; row < stored.items.ItemCount(); ++row) {
        if (stored.items[row].actualName() == "keep.txt") {
            stored.items.SetComment(row, "my words");
        }
    }

    place.File("new.txt", "n");
    // One file added and one removed since the first scan give exactly one entry in each change
    // list.
    std::filesystem::remove(place / "gone.txt");
    const ScanMoment moment{"13.12.2026", "10:00:00", 1'797'156'000};
    const RecordUpdate update =
        UpdateFromMedium(stored, std::nullopt, "Disk", place.Path(), TextFiles(), noTypes, moment);
    ASSERT_TRUE(update.outcome.ok);
    const ItemTable& items = update.record.items;
    EXPECT_EQ(items[0].displayText(), "Disk");
    // The update line is appended straight after the old root comment, with nothing between them.
    EXPECT_EQ(items[0].comment(),
              std::string(stored.items[0].comment()) + "Aktualizováno 13.12.2026, v 10:00:00");
    ASSERT_TRUE(update.extras.scanChoices);
    EXPECT_EQ(update.extras.scanChoices->filter, TextFiles().filter);
    EXPECT_TRUE(update.extras.scanChoices->info); // as chosen, though the update made no comment
    EXPECT_EQ(update.extras.medium.scanMoment, moment.secondsSinceEpoch);
    EXPECT_EQ(update.changes.added.size(), 1u);
    EXPECT_EQ(update.changes.removed.size(), 1u);
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        // The surviving keep.txt keeps its comment, and every other item, here new.txt, has "-".
        EXPECT_EQ(items[row].comment(), items[row].actualName() == "keep.txt" ? "my words" : "-");
    }

    // A root without a comment gets the line alone.
    stored.items.SetComment(0, "-");
    EXPECT_EQ(
        UpdateFromMedium(stored, std::nullopt, "Disk", place.Path(), TextFiles(), noTypes, moment)
            .record.items[0]
            .comment(),
        "Aktualizováno 13.12.2026, v 10:00:00");
}

TEST(RecordUpdateTest, TheRecordsChoicesComeFromTheCompanionFirstThenFromTheRootComment) {
    Record stored;
    CdItem root;
    root.key = "x 0";
    ScanOptions noted = TextFiles();
    noted.mp3 = false;
    root.comment = ScanInformationText(noted, "1.1.2026", "08:00:00");
    stored.AddItem(root);
    RecordExtras extras;
    // Without extras, the options are parsed from the root comment, which recorded mp3 as false.
    EXPECT_EQ(RecordScanChoices(stored, std::nullopt)->mp3, false);
    EXPECT_EQ(RecordScanChoices(stored, extras)->filter, noted.filter); // extras without choices
    extras.scanChoices = ScanOptions();
    extras.scanChoices->filter = {"mp3"};
    // Extras that hold choices take precedence over the root comment.
    EXPECT_EQ(RecordScanChoices(stored, extras)->filter, std::vector<std::string>{"mp3"});
    stored.items.SetComment(0, "-");
    // Once the root comment is "-", there is nothing to read choices from, and an empty record
    // gives none either.
    EXPECT_FALSE(RecordScanChoices(stored, std::nullopt));
    EXPECT_FALSE(RecordScanChoices(Record(), std::nullopt));
}

TEST(RecordUpdateTest, APlaceThatIsNotThereChangesNothing) {
    const Record stored;
    const RecordUpdate update =
        UpdateFromMedium(stored, std::nullopt, "Disk", "/nonexistent/place", TextFiles(),
                         FileTypeTable(), {"1.1.2026", "x", 0});
    // A place that does not exist fails with kPlaceNotReady.
    EXPECT_FALSE(update.outcome.ok);
    EXPECT_EQ(update.outcome.message, messages::kPlaceNotReady);
}

} // namespace
} // namespace kartotex
