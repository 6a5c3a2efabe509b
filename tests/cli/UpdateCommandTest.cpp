/*
 * Checks the update command, which rescans a folder into an existing record, against a real folder
 * made by ScanTestFolder. Each test first saves the folder as "Disk" through the scan command,
 * changes files on disk, then runs update. It then inspects the printed changes, the stored index
 * bytes and the record shown afterwards. --dry-run prints changes and counts without writing.
 * Choices such as the filter, --no-sub and fingerprints are kept with the record for later
 * updates.
 */
#include "core/scan/ScanTestFolder.h"
#include "platform/LocalPath.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"
#include "support/CompanionExtras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace kartotex {
namespace {

class UpdateCommandTest : public CommandFixture {
  protected:
    // Holds a.txt, old/b.txt and gone.txt before any test changes it.
    scantest::ScanTestFolder place;

    UpdateCommandTest() {
        place.File("a.txt", "a");
        place.File("old/b.txt", "b");
        place.File("gone.txt", "g");
    }
    QString Place() const { return QString::fromStdString(place.Path()); }
    // Scans the folder with the Dokumenty filter and saves it as Disk, appending any extra words
    // to the command.
    int Store(const QStringList& extra = {}) {
        return Run(
            QStringList{"scan", Place(), "--filter", "Dokumenty", "--name", "Disk", "--save"} +
            extra);
    }
    // The files of the record "Disk" that have a fingerprint, by their paths under its root.
    std::set<std::string> Fingerprinted() const {
        const CataloguePaths paths = CataloguePathsIn(LocalPath(home.path()));
        return test::FingerprintedPaths(paths, test::ListedEntry(paths, "Disk"));
    }
};

TEST_F(UpdateCommandTest, DryRunPrintsTheChangesAndAnUpdateStoresThem) {
    ASSERT_EQ(Store(), 0);
    // One change of each kind: a.txt edited, new.txt and the moved folder added, gone.txt removed,
    // and b.txt moved out of old.
    place.File("a.txt", "grown");
    place.File("new.txt", "n");
    std::filesystem::create_directories(place / "moved");
    std::filesystem::rename(place / "old/b.txt", place / "moved/b.txt");
    std::filesystem::remove(place / "gone.txt");
    // Kept to prove that a dry run leaves the index byte for byte as it was.
    const QByteArray data = Read("data/cddata.idx");

    // Within a kind, lines come in the order the folders were listed, so they are sorted here.
    EXPECT_EQ(Run({"update", "disk", Place(), "--dry-run"}), 0);
    // Prefixes mark the kind: + added, - removed, ~ changed, and > moved, with old -> new path.
    // The counts go to err.
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    std::sort(lines.begin(), lines.begin() + 2);
    std::sort(lines.begin() + 2, lines.begin() + 4);
    const QString at = Place();
    EXPECT_EQ(lines, (QStringList{"+ " + at + "/moved", "+ " + at + "/new.txt",
                                  "- " + at + "/gone.txt", "- " + at + "/old", "~ " + at + "/a.txt",
                                  "> " + at + "/old/b.txt -> " + at + "/moved/b.txt"}));
    EXPECT_EQ(err, "Přidáno: 2, odebráno: 2, změněno: 1, přesunuto: 1\n");
    EXPECT_EQ(Read("data/cddata.idx"), data);

    // The lowercase disk of the dry run above found the record, so names match regardless of case.
    // This run writes the changes.
    EXPECT_EQ(Run({"update", "Disk", Place()}), 0);
    EXPECT_EQ(Run({"show", "Disk"}), 0);
    EXPECT_TRUE(out.contains("  moved\n    b.txt\n"));
    EXPECT_FALSE(out.contains("gone.txt"));
    EXPECT_EQ(Run({"show", "Disk", "--json"}), 0);
    EXPECT_TRUE(out.contains("Aktualizováno ")); // the moment, under the scan information
    EXPECT_TRUE(out.contains("Kořen stromu"));

    // A second dry run after the update finds nothing, so out is empty while the zero counts still
    // print.
    EXPECT_EQ(Run({"update", "Disk", Place(), "--dry-run"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Přidáno: 0, odebráno: 0, změněno: 0, přesunuto: 0\n");
}

TEST_F(UpdateCommandTest, TheRecordsOwnChoicesAreKeptByTheCompanionElseTheyMustBeGiven) {
    // The root's comment says nothing of the scan, so only the companion knows "--no-sub": with
    // sub folders walked, old/b.txt would count as added.
    ASSERT_EQ(Store({"--no-info", "--no-sub"}), 0);
    EXPECT_EQ(Run({"update", "Disk", Place(), "--dry-run"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Přidáno: 0, odebráno: 0, změněno: 0, přesunuto: 0\n");

    // A record stored without the companion, its root comment "-": the choices must be given.
    CatalogueBuilder().Add("Cizí", SampleItems()).WriteTo(LocalPath(home.path()));
    // With no companion and no options given, update exits 1 and names --filter as needed.
    EXPECT_EQ(Run({"update", "Cizí", Place()}), 1);
    EXPECT_TRUE(err.contains("--filter"));
}

TEST_F(UpdateCommandTest, RefusalsAndBadUsage) {
    ASSERT_EQ(Store({"--no-info"}), 0);
    const QByteArray data = Read("data/cddata.idx");
    // Giving the filter explicitly is also accepted for a record that has its companion.
    EXPECT_EQ(Run({"update", "Disk", Place(), "--filter", "Dokumenty", "--dry-run"}), 0);
    // A place that does not exist is refused with exit 1, and the index stays as it was.
    EXPECT_EQ(Run({"update", "Disk", Place() + "/nothing-here", "--filter", "Dokumenty"}), 1);
    EXPECT_EQ(err, "Zařízení není připraveno...\n");
    EXPECT_EQ(Read("data/cddata.idx"), data);
    EXPECT_EQ(Run({"update", "Nikdo", Place()}), 1);
    // Usage errors: a missing place, an extra word, --filter with no value, and an unknown option.
    for (const QStringList& words :
         {QStringList{"update", "Disk"}, QStringList{"update", "Disk", Place(), "extra"},
          QStringList{"update", "Disk", Place(), "--filter"},
          QStringList{"update", "Disk", Place(), "--bogus"}}) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
    }
}

TEST_F(UpdateCommandTest, WithFingerprintsTheFilesWithoutOneAreReadOnceTheUpdateIsStored) {
    ASSERT_EQ(Store(), 0);
    place.File("new.txt", "n");
    EXPECT_EQ(Run({"update", "Disk", Place()}), 0);
    // Saved without --fingerprints, a plain update computes none, so the set stays empty.
    EXPECT_EQ(Fingerprinted(), std::set<std::string>{});

    // Asked for once, the choice is kept with the record for the updates after.
    place.File("c.txt", "c");
    // All five files get one, including gone.txt and old/b.txt, which this test never removed.
    EXPECT_EQ(Run({"update", "Disk", Place(), "--fingerprints"}), 0);
    EXPECT_TRUE(err.contains("Otisky spočítány: 5 souborů")) << err.toStdString();
    const std::set<std::string> all{"a.txt", "c.txt", "gone.txt", "new.txt", "old/b.txt"};
    EXPECT_EQ(Fingerprinted(), all);

    place.File("a.txt", "grown");
    // Only the changed a.txt is read again; the other four keep the fingerprints they had.
    EXPECT_EQ(Run({"update", "Disk", Place()}), 0);
    EXPECT_TRUE(err.contains("Otisky spočítány: 1 souborů")) << err.toStdString();
    EXPECT_TRUE(err.contains("již známé: 4")) << err.toStdString();
    EXPECT_EQ(Fingerprinted(), all);

    // A dry run computes no fingerprints and reports none.
    EXPECT_EQ(Run({"update", "Disk", Place(), "--dry-run"}), 0);
    EXPECT_FALSE(err.contains("Otisky")) << err.toStdString();
}

} // namespace
} // namespace kartotex
