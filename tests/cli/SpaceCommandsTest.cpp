/*
 * Checks the du and stats commands against catalogues built in a temporary home. du runs on the
 * photo record below; its folder sums are worked out in the test from the item sizes, and its
 * output is compared line by line in raw bytes or FormatSize form. stats runs over two records,
 * one with medium sizes attached through the companion extras. Its JSON and text reports are
 * checked for totals, per-type groups, largest files and folders, and media by free space. Unknown
 * records exit 1, and bad usage exits 2 with the usage text.
 */
#include "core/browse/FormatSize.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"
#include "support/CompanionExtras.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using SpaceCommandsTest = CommandFixture;

// /data/ holding "Fotky léto" (a.jpg 3000, b.jpg 1000, deeper "noc" with c.avi 20000), "prázdná"
// (nothing) and d.txt 7.
std::vector<CdItem> PhotoItems() {
    // Folders are given size 0, so every folder sum below comes only from the files beneath it.
    return {MakeItem(0, "/data/", "/data/", false, "", "", 0),
            MakeItem(1, "Fotky léto", "/data/", false, "x 0", "4", 0),
            MakeItem(2, "a.jpg", "/data/Fotky léto/", true, "x 1", "4", 3000),
            MakeItem(3, "b.jpg", "/data/Fotky léto/", true, "x 1", "4", 1000),
            MakeItem(4, "noc", "/data/Fotky léto/", false, "x 1", "4", 0),
            MakeItem(5, "c.avi", "/data/Fotky léto/noc/", true, "x 4", "4", 20000),
            MakeItem(6, "prázdná", "/data/", false, "x 0", "4", 0),
            MakeItem(7, "d.txt", "/data/", true, "x 0", "4", 7)};
}

TEST_F(SpaceCommandsTest, DuListsFoldersAfterWhatTheyHoldWithTheSumsOfTheirFiles) {
    CatalogueBuilder().Add("Disk", PhotoItems()).WriteTo(home.path().toStdString());
    // Sums include sub folders: noc holds 20000, Fotky léto holds 3000 + 1000 + 20000 = 24000, and
    // the root holds 24000 + 7 = 24007.
    const std::uint64_t noc = 20000;
    const std::uint64_t fotky = 3000 + 1000 + noc;
    const std::uint64_t all = fotky + 7;

    // Folders print after everything inside them, deepest first, and the empty folder prints 0.
    EXPECT_EQ(Run({"du", "Disk", "--bytes"}), 0);
    EXPECT_EQ(out.toStdString(), std::to_string(noc) + "\t/data/Fotky léto/noc\n" +
                                     std::to_string(fotky) + "\t/data/Fotky léto\n" +
                                     "0\t/data/prázdná\n" + std::to_string(all) + "\t/data/\n");
    EXPECT_EQ(err, "");

    // Without --bytes, sizes go through FormatSize. --depth 1 keeps the root and its direct
    // folders and drops noc, which is two levels down.
    EXPECT_EQ(Run({"du", "Disk", "--depth", "1"}), 0);
    EXPECT_EQ(out.toStdString(), FormatSize(fotky) + "\t/data/Fotky léto\n" + FormatSize(0) +
                                     "\t/data/prázdná\n" + FormatSize(all) + "\t/data/\n");

    // A folder may be named relative to the root or by its full path with a trailing slash. Depth
    // 0 prints just that folder.
    for (const QString& path :
         {QStringLiteral("Fotky léto"), QStringLiteral("/data/Fotky léto/")}) {
        EXPECT_EQ(Run({"du", "Disk", path, "--depth", "0", "--bytes"}), 0);
        EXPECT_EQ(out.toStdString(), std::to_string(fotky) + "\t/data/Fotky léto\n");
    }
}

TEST_F(SpaceCommandsTest, DuRefusesAFolderTheRecordLacksAndBadUses) {
    CatalogueBuilder().Add("Disk", PhotoItems()).WriteTo(home.path().toStdString());
    // A path naming a file rather than a folder is refused with exit 1 and nothing on out.
    EXPECT_EQ(Run({"du", "Disk", "Fotky léto/a.jpg"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Složka 'Fotky léto/a.jpg' v záznamu není.\n");
    EXPECT_EQ(Run({"du", "Jiný"}), 1);
    EXPECT_EQ(err, "Záznam 'Jiný' neexistuje.\n");
    // Bad usage: no record name, two paths, and --depth with no value, a negative value or a
    // non-number, and an unknown option.
    const QStringList badUses[] = {{"du"},
                                   {"du", "Disk", "a", "b"},
                                   {"du", "Disk", "--depth"},
                                   {"du", "Disk", "--depth", "-1"},
                                   {"du", "Disk", "--depth", "x"},
                                   {"du", "Disk", "--human"}};
    for (const QStringList& words : badUses) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:"));
    }
}

TEST_F(SpaceCommandsTest, StatsCountsTheCatalogueByTypeWithMediaByFreeSpace) {
    CatalogueBuilder()
        .Add("Disk", PhotoItems())
        .Add("Hudba", SampleItems())
        .WriteTo(home.path().toStdString());
    // Only Hudba gets medium sizes, so it alone appears among media by free space.
    RecordExtras extras;
    extras.medium.totalBytes = 8'000'000;
    extras.medium.freeBytes = 2'000'000;
    test::AttachExtras(home.path().toStdString(), "Hudba", extras);

    EXPECT_EQ(Run({"stats", "--json"}), 0);
    EXPECT_EQ(err, "");
    const QJsonObject stats = QJsonDocument::fromJson(out.toUtf8()).object();
    // Disk has four files and Hudba two. The 4 folders are Disk's three sub folders plus the one
    // Hudba's own stats report, so roots are not counted.
    EXPECT_EQ(stats["files"].toInt(), 6);
    EXPECT_EQ(stats["folders"].toInt(), 4);
    // Disk's 24007 bytes plus Hudba's 5000, the total Hudba's own report gives.
    EXPECT_EQ(stats["bytes"].toInt(), 24007 + 5000);
    const QJsonArray groups = stats["groups"].toArray();
    // Of the seven type groups, the four checked are: music at 4096 bytes, Video with the
    // 20000-byte c.avi, the two jpg files, and 904 + 7 bytes of readme.txt and d.txt.
    ASSERT_EQ(groups.size(), 7);
    const auto group = [&groups](int i) { return groups[i].toObject(); };
    EXPECT_EQ(group(0)["group"].toString(), "music");
    EXPECT_EQ(group(0)["bytes"].toInt(), 4096);
    EXPECT_EQ(group(1)["name"].toString(), "Video");
    EXPECT_EQ(group(1)["bytes"].toInt(), 20000);
    EXPECT_EQ(group(2)["files"].toInt(), 2);
    EXPECT_EQ(group(3)["bytes"].toInt(), 904 + 7);
    const QJsonArray files = stats["largestFiles"].toArray();
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files[0].toObject()["path"].toString(), "/data/Fotky léto/noc/c.avi");
    EXPECT_EQ(files[0].toObject()["record"].toString(), "Disk");
    // Fotky léto at 24000 leads, so the 24007-byte root is not among the folders listed.
    EXPECT_EQ(stats["largestFolders"].toArray()[0].toObject()["bytes"].toInt(), 24000);
    const QJsonArray records = stats["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()["name"].toString(), "Disk");
    const QJsonArray media = stats["mediaByFree"].toArray();
    ASSERT_EQ(media.size(), 1);
    EXPECT_EQ(media[0].toObject()["name"].toString(), "Hudba");
    EXPECT_EQ(media[0].toObject()["freeBytes"].toInt(), 2'000'000);
    EXPECT_EQ(media[0].toObject()["capacity"].toInt(), 8'000'000);

    // The text form uses Czech labels with tab-separated values and indents each group line by two
    // spaces.
    EXPECT_EQ(Run({"stats", "Hudba"}), 0);
    EXPECT_TRUE(out.startsWith("Souborů\t2\nSložek\t1\nCelkem\t" +
                               QString::fromStdString(FormatSize(5000)) +
                               "\nPodle typu\n  Hudba\t1\t"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Média podle volného místa\n  " +
                             QString::fromStdString(FormatSize(2'000'000)) + " volno z " +
                             QString::fromStdString(FormatSize(8'000'000)) + "\tHudba\n"));
}

TEST_F(SpaceCommandsTest, StatsOfAnUnknownRecordIsRefused) {
    CatalogueBuilder().Add("Disk", PhotoItems()).WriteTo(home.path().toStdString());
    // An unknown record exits 1 with only an error. Two record names and an unknown option are
    // usage errors with exit 2.
    EXPECT_EQ(Run({"stats", "Nic"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Záznam 'Nic' neexistuje.\n");
    EXPECT_EQ(Run({"stats", "a", "b"}), 2);
    EXPECT_EQ(Run({"stats", "--csv"}), 2);
}

} // namespace
} // namespace kartotex
