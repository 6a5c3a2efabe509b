// The information panel shows the entry selected in the presentation shown, however the selection
// moved, and is empty when nothing is selected; long values are cut to its width; Tab leaves the
// comment box.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/MainActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace kartotex {
namespace {

class InfoPanelTest : public AppFixture {
  protected:
    // Stores "Hudba" (/cd/ holding the folder A with song.mp3, and readme.txt) and "Video" (the
    // same below /dvd/), and shows the window on "Hudba" in the view mode given (1 the tree,
    // 5 the list with details).
    void StartOn(int viewMode) {
        std::vector<CdItem> hudba = SampleItems("/cd/");
        hudba[3].comment = "návod";
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", hudba).Add("Video", SampleItems("/dvd/"));
        catalogue.WriteTo(DataHomePath());
        settings.Write("Kartotex", "Preference", "Layout", QString::number(viewMode));
        StartWindow().show();
    }
    // The whole texts of the panel's name and location.
    QString ShownName() { return Find<QLabel>("capFileName")->toolTip(); }
    QString ShownPlace() { return Find<QLabel>("capPath")->toolTip(); }
    QAbstractItemView* List() { return window->Browser().lstManazer()->VisibleView(); }
    QTreeView* Tree() { return window->Browser().Strom(); }
    void ExpectEmptyPanel() {
        EXPECT_EQ(ShownName(), "");
        EXPECT_EQ(ShownPlace(), "");
        EXPECT_EQ(Find<QLabel>("capSize")->text(), "");
        EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), "");
    }
};

TEST_F(InfoPanelTest, FollowsTheListWhereverItsSelectionMoves) {
    StartOn(5);
    EXPECT_EQ(ShownName(), "A"); // the first entry, selected by the load

    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(ShownName(), "readme.txt");
    EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), "návod");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 3"); // the tree follows the list

    QTest::keyClick(List(), Qt::Key_Up);
    QTest::keyClick(List(), Qt::Key_Return); // into A, whose ".." is selected first
    EXPECT_EQ(ShownName(), "/cd/");          // ".." stands for the folder above
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(ShownName(), "song.mp3");
    EXPECT_EQ(ShownPlace(), "/cd/A/");

    QTest::keyClick(List(), Qt::Key_Up);
    QTest::keyClick(List(), Qt::Key_Return); // back up: A is selected first again
    EXPECT_EQ(ShownName(), "A");

    List()->selectionModel()->clearSelection();
    ExpectEmptyPanel();
}

TEST_F(InfoPanelTest, FollowsTheTreeAndNotTheListBehindIt) {
    StartOn(1);
    EXPECT_EQ(ShownName(), "/cd/"); // the root, selected by the load

    QTest::keyClick(Tree(), Qt::Key_Right); // opens the root
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(ShownName(), "A");
    QTest::keyClick(Tree(), Qt::Key_End);
    EXPECT_EQ(ShownName(), "readme.txt");

    window->Browser().FillFolderList(); // the hidden list selects its first entry
    EXPECT_EQ(ShownName(), "readme.txt");

    Tree()->selectionModel()->clearSelection();
    ExpectEmptyPanel();
}

// After a record is chosen or saved (which loads the first record again), an entry is selected
// in both presentations and the panel shows the one of the presentation shown.
TEST_F(InfoPanelTest, ALoadedRecordStartsWithAnEntrySelectedAndShown) {
    const struct {
        int viewMode;
        bool rootItself; // the tree shows the root itself, the list its first entry, A
    } cases[] = {{1, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        StartOn(c.viewMode);
        const auto expectShown = [&](const QString& root) {
            EXPECT_EQ(ShownName(), c.rootItself ? root : QString("A"));
            EXPECT_EQ(ShownPlace(), root);
            EXPECT_EQ(window->Browser().lstManazer()->SelectedPosition(), 0);
            EXPECT_FALSE(window->Browser().SelectedNodeKey().isEmpty());
        };
        expectShown("/cd/");

        auto* records = Find<QComboBox>("cmbCdList");
        records->setCurrentIndex(1);
        emit records->activated(1);
        expectShown("/dvd/");

        window->Actions().mnuSave->trigger(); // in place; the list is read again from "Hudba"
        expectShown("/cd/");
    }
}

TEST_F(InfoPanelTest, TabLeavesTheCommentBoxAndShiftTabComesBack) {
    StartOn(1);
    auto* comment = Find<QPlainTextEdit>("txtComment");
    comment->setPlainText("první řádek");
    comment->setFocus();
    ASSERT_EQ(window->focusWidget(), comment);

    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_EQ(comment->toPlainText(), "první řádek");
    ASSERT_NE(window->focusWidget(), comment);
    EXPECT_TRUE(Find<QWidget>("Frame2")->isAncestorOf(window->focusWidget()));

    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusWidget(), comment);
    EXPECT_EQ(comment->toPlainText(), "první řádek");
}

TEST_F(InfoPanelTest, LongNamesAndLocationsAreCutWithAnEllipsis) {
    const std::string place = "/média/Velmi dlouhá cesta ke sbírce hudby/Ještě delší podsložka "
                              "s mnoha písmeny v názvu/";
    const std::string name = "Příliš žluťoučký kůň úpěl ďábelské ódy až do rána.mp3";
    CatalogueBuilder catalogue;
    catalogue.Add("Dlouhé", {MakeItem(0, place, place, false, "", ""),
                             MakeItem(1, name, place, true, "x 0", "4", 7)});
    catalogue.WriteTo(DataHomePath());
    settings.Write("Kartotex", "Preference", "Layout", "5");
    StartWindow().show();

    for (const auto& [labelName, whole] :
         {std::pair{"capFileName", name}, std::pair{"capPath", place}}) {
        SCOPED_TRACE(labelName);
        const auto* label = Find<QLabel>(labelName);
        EXPECT_EQ(label->toolTip(), QString::fromStdString(whole));
        EXPECT_NE(label->text(), label->toolTip());
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                  label->contentsRect().width());
        EXPECT_GT(label->text().size(), 10); // cut to the width, not to nothing
    }
    EXPECT_EQ(Find<QLabel>("capSize")->text(), "7 byte"); // a short value stays whole
}

} // namespace
} // namespace kartotex
