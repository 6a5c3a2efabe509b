/*
 * Tests the space window, a treemap of how bytes split among the catalogue's records, folders and
 * files, and the statistics window that sits beside it. One fixture helper writes two records,
 * gives one of them medium sizes and opens the map from the main menu. The other helpers read the
 * breadcrumb label, the status label and the laid-out tiles. Each test drives the map with keys or
 * mouse clicks, then checks where the map stands, what the main window selects once an item is
 * chosen, and what the statistics and their CSV export hold.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"

#include "core/browse/FormatSize.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/MainActions.h"
#include "gui/space/SpaceWindow.h"
#include "gui/space/StatisticsWindow.h"
#include "gui/space/TreemapView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace kartotex {
namespace {

class SpaceWindowTest : public AppFixture {
  protected:
    // "Disk": /data/ holding "Fotky léto" (a.jpg, b.jpg and "noc" with c.avi) and d.txt;
    // "Záloha" with a medium whose free space is known.
    SpaceWindow* OpenOnTwoRecords() {
        // The last argument is the size. Fotky léto sums to 3000 + 1000 + 20000 = 24000, and with
        // d.txt's 7000 the record totals 31000. The keys follow the folders: items directly in
        // /data/ carry x 0, those in Fotky léto carry x 1, and those in noc carry x 4.
        const std::vector<CdItem> disk = {
            MakeItem(0, "/data/", "/data/", false, "", "", 0),
            MakeItem(1, "Fotky léto", "/data/", false, "x 0", "4", 0),
            MakeItem(2, "a.jpg", "/data/Fotky léto/", true, "x 1", "4", 3000),
            MakeItem(3, "b.jpg", "/data/Fotky léto/", true, "x 1", "4", 1000),
            MakeItem(4, "noc", "/data/Fotky léto/", false, "x 1", "4", 0),
            MakeItem(5, "c.avi", "/data/Fotky léto/noc/", true, "x 4", "4", 20000),
            MakeItem(6, "d.txt", "/data/", true, "x 0", "4", 7000)};
        // Záloha gets the shared sample items, so the catalogue level has a second record to lay
        // out beside Disk.
        CatalogueBuilder().Add("Disk", disk).Add("Záloha", SampleItems()).WriteTo(DataHomePath());
        RecordExtras extras;
        extras.medium.totalBytes = 8'000'000;
        extras.medium.freeBytes = 2'000'000;
        // The medium sizes are attached after the catalogue is written. They reappear in Záloha's
        // tile label, its status line and the CSV's capacity and freeBytes columns.
        test::AttachExtras(DataHomePath(), "Záloha", extras);
        StartWindow().show();
        window->Actions().mnuSpace->trigger();
        // The space window is looked up as a child of the main window by object name, so it exists
        // only after the menu action has run.
        return FindIn<SpaceWindow>(window.get(), "SpaceMap");
    }

    static QString Breadcrumb(SpaceWindow* space) {
        return FindIn<QLabel>(space, "lblPath")->text();
    }
    static QString Status(SpaceWindow* space) { return FindIn<QLabel>(space, "lblStatus")->text(); }
    // The labels of the outermost tiles, in the order laid out (largest first).
    static QStringList Outermost(SpaceWindow* space) {
        QStringList labels;
        for (const TreemapViewTile& tile : space->Map()->Tiles()) {
            // Depth 1 keeps only the tiles directly under the level shown, leaving out the tiles
            // nested inside folders.
            if (tile.depth == 1) {
                labels << tile.label;
            }
        }
        return labels;
    }
    static std::size_t TileLabelled(SpaceWindow* space, const QString& label) {
        const auto& tiles = space->Map()->Tiles();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].label == label) {
                return i;
            }
        }
        // The helper reports the failure but still returns tile 0, so the calling test continues
        // instead of indexing past the end.
        ADD_FAILURE() << "no tile " << label.toStdString();
        return 0;
    }
};

TEST_F(SpaceWindowTest, OpensOnTheRecordShownWithTilesBySizeAndTellsWhatIsUnderTheKeyboard) {
    SpaceWindow* space = OpenOnTwoRecords();
    ASSERT_TRUE(space->isVisible());
    EXPECT_TRUE(space->isModal());
    EXPECT_EQ(Breadcrumb(space), "Katalog › Disk");
    EXPECT_EQ(Outermost(space), QStringList({"Fotky léto", "d.txt"}));
    const auto& tiles = space->Map()->Tiles();
    // The tile's share of the map's area is compared with its share of the bytes: 24000 / 31000 ≈
    // 0.774, allowing 0.01 for layout rounding.
    const double whole = space->Map()->width() * space->Map()->height();
    const QRectF fotky = tiles[TileLabelled(space, "Fotky léto")].rect;
    EXPECT_NEAR(fotky.width() * fotky.height() / whole, 24000.0 / 31000.0, 0.01);
    // Inside a folder lie its own tiles, the largest first.
    EXPECT_TRUE(fotky.contains(tiles[TileLabelled(space, "noc")].rect));
    // The keyboard starts on the largest tile, so the status shows Fotky léto's path, its 24000
    // bytes and its three files (a.jpg, b.jpg, c.avi).
    EXPECT_EQ(Status(space),
              "/data/Fotky léto   " + QString::fromStdString(FormatSize(24000)) + ", souborů: 3");
    EXPECT_EQ(space->Map()->toolTip(), Status(space));
    EXPECT_EQ(space->focusWidget(), space->Map());

    // Right moves to the neighbouring tile d.txt, and Left returns to Fotky léto so that Return
    // zooms into that folder.
    QTest::keyClick(space->Map(), Qt::Key_Right);
    EXPECT_EQ(Status(space), "/data/d.txt   " + QString::fromStdString(FormatSize(7000)));
    QTest::keyClick(space->Map(), Qt::Key_Left);
    QTest::keyClick(space->Map(), Qt::Key_Return);
    EXPECT_EQ(Breadcrumb(space), "Katalog › Disk › Fotky léto");
    // Inside Fotky léto the order is by size: noc (20000), then a.jpg (3000), then b.jpg (1000).
    EXPECT_EQ(Outermost(space), QStringList({"noc", "a.jpg", "b.jpg"}));
    QTest::keyClick(space->Map(), Qt::Key_Return);
    EXPECT_EQ(Breadcrumb(space), "Katalog › Disk › Fotky léto › noc");
    // Each Backspace climbs one level, so two of them lead from noc back to the record.
    QTest::keyClick(space->Map(), Qt::Key_Backspace);
    QTest::keyClick(space->Map(), Qt::Key_Backspace);
    EXPECT_EQ(Breadcrumb(space), "Katalog › Disk");
}

TEST_F(SpaceWindowTest, TheCatalogueLevelShowsEveryRecordWithItsMediumsFreeSpace) {
    SpaceWindow* space = OpenOnTwoRecords();
    // One Backspace from the record level reaches the catalogue level, where every record is a
    // tile.
    QTest::keyClick(space->Map(), Qt::Key_Backspace);
    EXPECT_EQ(Breadcrumb(space), "Katalog");
    const QString free = "Záloha (volno " + QString::fromStdString(FormatSize(2'000'000)) + " z " +
                         QString::fromStdString(FormatSize(8'000'000)) + ")";
    // Disk's 31000 bytes outweigh Záloha's, so Disk comes first. Only Záloha has a medium, so only
    // its label carries the free and total sizes.
    EXPECT_EQ(Outermost(space), QStringList({"Disk", free}));
    QTest::keyClick(space->Map(), Qt::Key_Right);
    EXPECT_TRUE(Status(space).startsWith("Záloha   ")) << Status(space).toStdString();
    EXPECT_TRUE(Status(space).endsWith(", médium: volno " +
                                       QString::fromStdString(FormatSize(2'000'000)) + " z " +
                                       QString::fromStdString(FormatSize(8'000'000))));
    // Another record than the one shown is loaded into the window's own.
    QTest::keyClick(space->Map(), Qt::Key_Return);
    EXPECT_EQ(Breadcrumb(space), "Katalog › Záloha");
    EXPECT_EQ(Outermost(space), QStringList({"A", "readme.txt"}));
    // Loading the other record shows no prompt.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(SpaceWindowTest, ADoubleClickSelectsTheItemInTheMainWindowAndCloses) {
    SpaceWindow* space = OpenOnTwoRecords();
    // The centre of noc's tile is taken as the click point, which lies over c.avi.
    const QPoint onVideo =
        space->Map()->Tiles()[TileLabelled(space, "noc")].rect.center().toPoint();
    // The deepest tile there is c.avi: the first click zooms into its folder, the double-click
    // chooses it.
    QTest::mouseClick(space->Map(), Qt::LeftButton, {}, onVideo);
    EXPECT_EQ(Breadcrumb(space), "Katalog › Disk › Fotky léto › noc");
    QTest::mouseDClick(space->Map(), Qt::LeftButton, {}, onVideo);
    EXPECT_FALSE(space->isVisible());
    // The double-click on c.avi selects it in the main window's browser under the key x 5 and
    // closes the space window.
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 5");
}

TEST_F(SpaceWindowTest, CtrlEnterChoosesAnItemOfAnotherRecordAndTheItemMenuOpensOnAFolder) {
    SpaceWindow* space = OpenOnTwoRecords();
    // Backspace, Right and Return go from Disk up to the catalogue, on to Záloha and into it; the
    // keyboard then rests on the largest tile, A.
    QTest::keyClick(space->Map(), Qt::Key_Backspace);
    QTest::keyClick(space->Map(), Qt::Key_Right);
    QTest::keyClick(space->Map(), Qt::Key_Return);
    QTest::keyClick(space->Map(), Qt::Key_Return, Qt::ControlModifier); // on "A"
    EXPECT_FALSE(space->isVisible());
    // Choosing an item of another record switches the main window's record list to that record
    // before selecting the item.
    EXPECT_EQ(FindIn<QComboBox>(window.get(), "cmbCdList")->currentText(), "Záloha");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 1");

    // The item menu reopens the same space window, zoomed into the folder A that is now selected.
    window->Actions().mnuSpaceOfItem->trigger();
    EXPECT_TRUE(space->isVisible());
    EXPECT_EQ(Breadcrumb(space), "Katalog › Záloha › A");
}

TEST_F(SpaceWindowTest, StatisticsShowTheCatalogueOrARecordAndExportAsCsv) {
    // The space window is closed first so the statistics window opens over the main window alone.
    OpenOnTwoRecords()->close();
    window->Actions().mnuStatistics->trigger();
    auto* statistics = FindIn<StatisticsWindow>(window.get(), "Statistics");
    ASSERT_TRUE(statistics->isVisible());
    // Disk holds four files: a.jpg, b.jpg, c.avi and d.txt.
    EXPECT_EQ(statistics->Statistics().files, 4u);
    auto* scope = FindIn<QComboBox>(statistics, "cmbScope");
    EXPECT_EQ(scope->currentText(), "Disk"); // the record shown
    scope->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, because Qt emits that signal only on user
    // interaction, so the test emits it to make the window recompute for the whole catalogue.
    emit scope->activated(0);
    EXPECT_EQ(statistics->Statistics().files, 4u + 2u);
    auto* figures = FindIn<QTreeWidget>(statistics, "lstFigures");
    QStringList sections;
    for (int i = 0; i < figures->topLevelItemCount(); ++i) {
        sections << figures->topLevelItem(i)->text(0);
    }
    EXPECT_EQ(sections, QStringList({"Celkem", "Největší složky", "Největší soubory",
                                     "Nejstarší změna", "Nejnovější změna",
                                     "Záznamy podle velikosti", "Média podle volného místa"}));
    // Section 2 lists the largest files, and c.avi at 20000 bytes heads it.
    EXPECT_EQ(figures->topLevelItem(2)->child(0)->text(0), "/data/Fotky léto/noc/c.avi");
    // Section 6 ranks media by free space, and Záloha is the only record with a medium.
    EXPECT_EQ(figures->topLevelItem(6)->child(0)->text(0), "Záloha");

    const QString file = folder.path() + "/statistika.csv";
    // The queued answer supplies the file name the export dialog returns.
    prompt.saveFileAnswers.enqueue({file, 0});
    FindIn<QPushButton>(statistics, "cmdExport")->click();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    // The total row counts 4 + 2 = 6 files and 31000 + 5000 = 36000 bytes. Each row ends with CR
    // LF.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFsection,name,record,path,files,bytes,capacity,"
                               "freeBytes,modified\r\ntotal,,,,6,36000,,,\r\n"))
        << csv.left(200).toStdString();
    // The medium row repeats Záloha's two files and 5000 bytes, followed by the 8000000 capacity
    // and 2000000 free bytes attached in the fixture.
    EXPECT_TRUE(csv.contains("medium,,Záloha,,2,5000,8000000,2000000,\r\n"));
}

} // namespace
} // namespace kartotex
