/*
 * Tests the `scan` command over a temporary folder, with a filter chosen by name from schemes.idx,
 * and what --save stores in the catalogue. The checks cover the printed tree, pruning of empty
 * folders, archives read as folders, and the medium details, tags and photo details kept in a
 * record. They also cover how `update`, `info`, `show` and `export` use what the scan stored. A
 * refusal exits 1 and leaves the catalogue files as they were; wrong usage exits 2 and prints the
 * usage line.
 */
#include "core/medium/MediumReader.h"
#include "core/scan/ScanTestFolder.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <utility>

namespace kartotex {
namespace {

class ScanCommandTest : public CommandFixture {
  protected:
    // The scanned folder holds a.mp3 with five bytes, b.txt, sub/c.mp3 and the empty folder
    // sub/hollow.
    scantest::ScanTestFolder place;

    // The folder is filled in the constructor, so each test works on its own fresh copy.
    ScanCommandTest() {
        place.File("a.mp3", "12345");
        place.File("b.txt");
        place.File("sub/c.mp3");
        place.Folder("sub/hollow");
    }
    // Run takes words as QString, so the folder's path is converted here.
    QString Place() const { return QString::fromStdString(place.Path()); }
};

TEST_F(ScanCommandTest, PrintsTheTreeOfTheScannedFolder) {
    // This filter leaves out b.txt, and "--name" replaces the root line with "Nový". Without
    // --save, only schemes.idx is written and the list stays empty.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "multimedia (HUDBA)", "--name", "Nový"}), 0);
    // Sub-folders come first; "hollow" holds nothing and is pruned.
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{"Nový", "  sub", "    c.mp3", "  a.mp3"}));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_FALSE(Read("schemes.idx").isEmpty()); // the built-in filters were written
    EXPECT_TRUE(Read("data/cdlist.idx").isEmpty());

    // Without --name the root line is the place's path; "Dokumenty" keeps b.txt, and sub stays
    // only because of --keep-empty.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Dokumenty", "--keep-empty", "--no-sub"}), 0);
    EXPECT_EQ(out, Place() + "\n  sub\n  b.txt\n"); // nothing below sub, which is kept

    // With --keep-empty, the empty folder hollow is printed under sub instead of being pruned.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Standartní", "--keep-empty"}), 0);
    EXPECT_TRUE(out.contains("\n  sub\n    hollow\n"));
}

TEST_F(ScanCommandTest, ArchivesReadAsFoldersWhenAskedAndAgainByAnUpdate) {
    // The archive fixtures are copied in under new names, and a filter of "*" is written so that
    // every file is kept.
    const std::filesystem::path fixtures = KARTOTEX_ARCHIVE_FIXTURES;
    std::filesystem::copy_file(fixtures / "sample.zip", place / "archiv.zip");
    std::filesystem::copy_file(fixtures / "encrypted.7z", place / "tajné.7z");
    Write("schemes.idx", "#Vsechno\r\n*\r\n");
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Vsechno", "--name", "A", "--archives", "--save"}),
              0);
    // The empty folder is pruned as an empty folder on the disk is.
    EXPECT_TRUE(out.contains("  archiv.zip\n"
                             "    složka\n"
                             "      hluboko\n"
                             "        níž\n"
                             "          dno.txt\n"
                             "      píseň.txt\n"
                             "    readme.txt\n"
                             "    vnořený.zip\n"))
        << out.toStdString();
    // Exactly one archive is reported as not readable in full; the count goes to err, not to the
    // tree.
    EXPECT_EQ(err, "Archivy, jejichž obsah nelze přečíst celý: 1\n");
    // Without the switch an archive is a file alone.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Vsechno"}), 0);
    EXPECT_FALSE(out.contains("readme.txt"));

    // The update lists archives as the scan did: what the new archive still holds is unchanged.
    std::filesystem::copy_file(fixtures / "encrypted.zip", place / "archiv.zip",
                               std::filesystem::copy_options::overwrite_existing);
    // archiv.zip is now the encrypted copy. The update marks vnořený.zip inside it as gone with a
    // "- " line, but gives readme.txt and složka/píseň.txt no line at all.
    EXPECT_EQ(Run({"update", "A", Place()}), 0);
    EXPECT_TRUE(out.contains("- " + Place() + "/archiv.zip/vnořený.zip\n")) << out.toStdString();
    EXPECT_FALSE(out.contains("archiv.zip/readme.txt")) << out.toStdString();
    EXPECT_FALSE(out.contains("archiv.zip/složka/píseň.txt")) << out.toStdString();
}

// The record stored by a scan keeps what the scan read of its medium, which `info` prints.
TEST_F(ScanCommandTest, SaveKeepsTheMediumOfThePlace) {
    // The clock is read before and after the scan, so the stored scan moment must fall between the
    // two, counted in whole seconds.
    const std::int64_t before = std::time(nullptr);
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Standartní", "--name", "Hudba", "--save"}), 0);
    const std::int64_t after = std::time(nullptr);
    EXPECT_EQ(Run({"info", "Hudba", "--json"}), 0);
    const QJsonObject medium = QJsonDocument::fromJson(out.toUtf8()).object()["medium"].toObject();
    // The reference is read straight from the place with ReadMediumIdentity; the test stops here
    // if no mount point was found.
    const MediumIdentity expected = ReadMediumIdentity(place.Path(), 0);
    ASSERT_FALSE(expected.mountPoint.empty());
    EXPECT_EQ(medium["mountPoint"].toString().toStdString(), expected.mountPoint);
    EXPECT_EQ(medium["device"].toString().toStdString(), expected.device);
    EXPECT_EQ(medium["uuid"].toString().toStdString(), expected.uuid);
    EXPECT_TRUE(medium.contains("totalBytes"));
    const double scanned = medium["scanMoment"].toDouble();
    EXPECT_GE(scanned, static_cast<double>(before));
    EXPECT_LE(scanned, static_cast<double>(after));
}

TEST_F(ScanCommandTest, SaveStoresANewRecordOnceByName) {
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Standartní", "--name", "Hudba", "--save"}), 0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "Hudba\n");
    EXPECT_EQ(Run({"show", "Hudba"}), 0);
    EXPECT_EQ(out, "Hudba\n  sub\n    c.mp3\n  a.mp3\n");
    EXPECT_EQ(Run({"show", "Hudba", "--json"}), 0);
    EXPECT_TRUE(out.contains("Kořen stromu")); // the scan information as the root's comment

    const QByteArray list = Read("data/cdlist.idx");
    const QByteArray data = Read("data/cddata.idx");
    // The same name in another case is refused with exit 1, the scan's tree is not printed, and
    // both catalogue files stay byte for byte as they were.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Standartní", "--name", "hUDBA", "--save"}), 1);
    EXPECT_EQ(err, "CD tohoto jména již existuje..\n");
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(Read("data/cdlist.idx"), list);
    EXPECT_EQ(Read("data/cddata.idx"), data);

    // --no-info still stores the record; the list then holds both names, Druhý before Hudba.
    EXPECT_EQ(
        Run({"scan", Place(), "--filter", "Standartní", "--name", "Druhý", "--no-info", "--save"}),
        0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "Druhý\nHudba\n");
}

TEST_F(ScanCommandTest, SaveBehindADamagedListIsRefusedBeforeTheScan) {
    QDir().mkpath(home.path() + "/data");
    const QByteArray damaged = "Hudba\r\n 1 \r\n";
    QFile list(home.path() + "/data/cdlist.idx");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(damaged);
    list.close();
    // The list holds a name and a single number, which is damaged, so saving is refused with exit
    // 1 and the files are left alone: the list keeps its bytes and cddata.idx stays empty.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Standartní", "--name", "Nova", "--save"}), 1);
    EXPECT_EQ(err, "Katalog (data/cdlist.idx, data/cddata.idx) je poškozen, záznam do něj nelze "
                   "uložit. Soubory nebyly změněny.\n");
    EXPECT_TRUE(out.isEmpty()); // refused before the walk
    EXPECT_EQ(Read("data/cdlist.idx"), damaged);
    EXPECT_TRUE(Read("data/cddata.idx").isEmpty());
}

// --tags chooses which tags are read; the record keeps the choice for `update`.
TEST_F(ScanCommandTest, TagsOfEveryAudioFormatAreReadWithTagsAll) {
    // A good FLAC file and a truncated one are copied in, and a "Zvuk" filter keeping flac and mp3
    // files is written.
    const std::filesystem::path media = std::filesystem::path(KARTOTEX_FIXTURES) / "media";
    std::filesystem::copy_file(media / "song.flac", place / "song.flac");
    std::filesystem::copy_file(media / "truncated.flac", place / "broken.flac");
    QFile schemes(home.path() + "/schemes.idx");
    ASSERT_TRUE(schemes.open(QIODevice::WriteOnly));
    schemes.write("#Zvuk\r\nflac\r\nmp3\r\n");
    schemes.close();
    // Returns the title of song.flac from the record's JSON rows, or "(none)" when no row has that
    // name, so a missing row is told apart from an empty title.
    const auto titleOf = [this](const QString& record) {
        EXPECT_EQ(Run({"show", record, "--json"}), 0);
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject item = QJsonDocument::fromJson(line.toUtf8()).object();
            if (item["name"].toString() == "song.flac") {
                return item["title"].toString();
            }
        }
        return QStringLiteral("(none)");
    };
    // Each choice is also the name of the record it saves. Only "all" reads the FLAC title and
    // reports broken.flac once on err; with "mp3" or "none" the title stays empty.
    for (const auto& [choice, title] :
         {std::pair{"all", "Píseň FLAC"}, std::pair{"mp3", ""}, std::pair{"none", ""}}) {
        EXPECT_EQ(Run({"scan", Place(), "--filter", "Zvuk", "--tags", choice, "--name", choice,
                       "--save"}),
                  0);
        const bool all = QString(choice) == "all";
        EXPECT_EQ(err.contains("Zvukové soubory, jejichž značky nelze přečíst: 1\n"), all);
        EXPECT_EQ(titleOf(choice), QString::fromUtf8(title)) << choice;
    }
    // "flac" is not an accepted choice and a missing value is bad usage, so both exit 2.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Zvuk", "--tags", "flac"}), 2);
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Zvuk", "--tags"}), 2);
}

TEST_F(ScanCommandTest, DetailsAreReadWithDetailsKeptForUpdateAndExported) {
    const std::filesystem::path media = std::filesystem::path(KARTOTEX_FIXTURES) / "media";
    std::filesystem::copy_file(media / "photo.jpg", place / "foto.jpg");
    std::filesystem::copy_file(media / "truncated.mp4", place / "broken.mp4");
    Write("schemes.idx", "#Vsechno\r\n*\r\n");
    // Returns the JSON row of foto.jpg, or an empty object when the record has no such row.
    const auto fotoOf = [this](const QString& record) {
        EXPECT_EQ(Run({"show", record, "--json"}), 0);
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject item = QJsonDocument::fromJson(line.toUtf8()).object();
            if (item["name"].toString() == "foto.jpg") {
                return item;
            }
        }
        return QJsonObject();
    };
    // --details reads the photo's time, camera and size; broken.mp4 is the one file reported as
    // unreadable, and a photo gets no durationMs key.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Vsechno", "--name", "D", "--details", "--save"}),
              0);
    EXPECT_EQ(err, "Fotografie, videa a zvuky, jejichž údaje nelze přečíst: 1\n");
    QJsonObject foto = fotoOf("D");
    EXPECT_EQ(foto["taken"].toString(), "2019-05-04 12:34:56");
    EXPECT_EQ(foto["cameraModel"].toString(), "Canon EOS 5D Mark IV");
    EXPECT_EQ(foto["width"].toInt(), 64);
    EXPECT_FALSE(foto.contains("durationMs"));
    // The CSV header ends with the detail columns, and the photo's row ends with width 64, height
    // 48 and an empty durationMs before CRLF.
    EXPECT_EQ(Run({"export", "D", "--format", "csv"}), 0);
    EXPECT_TRUE(out.section("\r\n", 0, 0)
                    .endsWith(",genre,taken,cameraMake,cameraModel,width,height,durationMs"));
    EXPECT_TRUE(out.contains(",2019-05-04 12:34:56,Canon,Canon EOS 5D Mark IV,64,48,\r\n"));

    // Without the choice nothing is read; the update reads as the record's scan did.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Vsechno", "--name", "N", "--save"}), 0);
    // Without --details nothing is read, so no file is reported and the photo has no taken key.
    EXPECT_TRUE(err.isEmpty());
    EXPECT_FALSE(fotoOf("N").contains("taken"));
    // Record D was scanned with --details, so updating it reads the new nová.jpg the same way:
    // both photo rows carry taken, and broken.mp4 is reported again.
    std::filesystem::copy_file(media / "photo.jpg", place / "nová.jpg");
    EXPECT_EQ(Run({"update", "D", Place()}), 0);
    EXPECT_TRUE(err.contains("Fotografie, videa a zvuky, jejichž údaje nelze přečíst: 1\n"));
    EXPECT_EQ(Run({"export", "D", "--format", "json"}), 0);
    EXPECT_TRUE(out.contains("\"name\":\"nová.jpg\""));
    EXPECT_EQ(out.count("\"taken\":\"2019-05-04 12:34:56\""), 2);
}

TEST_F(ScanCommandTest, RefusalsAndBadUsage) {
    // An unknown filter exits 1 and names the filter; a missing folder also exits 1, with its own
    // message.
    EXPECT_EQ(Run({"scan", Place(), "--filter", "Neznámý"}), 1);
    EXPECT_TRUE(err.contains("Neznámý"));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(Run({"scan", Place() + "/missing", "--filter", "Standartní"}), 1);
    EXPECT_EQ(err, "Zařízení není připraveno...\n");

    // Each of these command lines exits 2 and prints the scan usage line on err.
    for (const QStringList& words : {
             QStringList{"scan"},
             QStringList{"scan", Place()},                                     // no filter
             QStringList{"scan", "--filter", "Standartní"},                    // no place
             QStringList{"scan", Place(), "--filter"},                         // no filter name
             QStringList{"scan", Place(), "--filter", "Standartní", "--save"}, // no name
             QStringList{"scan", Place(), "--filter", "Standartní", "--bogus"},
             QStringList{"scan", Place(), Place(), "--filter", "Standartní"},
         }) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.contains("scan CESTA --filter FILTR"));
    }
    // None of the refused or failed scans wrote a record.
    EXPECT_TRUE(Read("data/cdlist.idx").isEmpty());
}

} // namespace
} // namespace kartotex
