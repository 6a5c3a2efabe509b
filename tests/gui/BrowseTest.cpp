/*
 * Checks browsing of the sample record "Hudba": the order and navigation of the folder list, the
 * information panel filled from a list selection, switching between tree and list styles with the
 * tree commands following, expanding and collapsing, toolbars giving up their room, and the
 * information panel switch. The list and tree models are also run under QAbstractItemModelTester.
 * StartOnSample adds an empty folder B and a two-line comment to the shared sample before it
 * starts the window. ListTexts reads whatever view is showing, and Activate drives the list with
 * the Return key, as a user would.
 */
#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace kartotex {
namespace {

class BrowseTest : public AppFixture {
  protected:
    // The record "Hudba": /cd/ holding the folders A (song.mp3) and B (empty) and readme.txt.
    Form1& StartOnSample() {
        std::vector<CdItem> items = SampleItems();
        // Folder B gets row 4 and holds nothing, so entering it later leaves only "..".
        items.push_back(MakeItem(4, "B", "/cd/", false, "x 1", "0"));
        // items[2] is song.mp3, the row whose key "x 2" the panel test checks. Its CRLF comment
        // must come back with a plain line feed.
        items[2].comment = "první\r\ndruhý";
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", items);
        catalogue.WriteTo(DataHomePath());
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    QStringList ListTexts() {
        QStringList texts;
        // The model is taken from the visible view, so the same reading works in every list style.
        const QAbstractItemModel* model = window->Browser().lstManazer()->VisibleView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString();
        }
        return texts;
    }
    void Activate(int position) {
        FolderListView* list = window->Browser().lstManazer();
        list->SelectPosition(position);
        // Pressing Return goes through the view's own key handling instead of a direct activation
        // call.
        QTest::keyClick(list->VisibleView(), Qt::Key_Return);
    }
};

TEST_F(BrowseTest, ListShowsFoldersFirstAndNavigatesDownAndUp) {
    StartOnSample();
    // Folders come before files, and the selection starts on the first row.
    EXPECT_EQ(ListTexts(), (QStringList{"B", "A", "readme.txt"}));
    EXPECT_EQ(window->Browser().lstManazer()->SelectedPosition(), 0);

    // Position 1 is folder A. Inside it ".." comes first and the selection returns to position 0.
    Activate(1);
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"}));
    EXPECT_EQ(window->Browser().Navigation().CurrentFolderPath(), "/cd/A/");
    EXPECT_EQ(window->Browser().lstManazer()->SelectedPosition(), 0);

    Activate(0);
    EXPECT_EQ(ListTexts(), (QStringList{"B", "A", "readme.txt"}));
    // After going up, position 0 is B again, and being empty it lists only "..".
    Activate(0); // the empty folder B
    EXPECT_EQ(ListTexts(), (QStringList{".."}));
}

TEST_F(BrowseTest, StartFromTheItemMenuEntersAFolderInAListStyle) {
    StartOnSample();
    actions().listStyles.details->trigger();
    window->Browser().lstManazer()->SelectPosition(1);
    // MnuStart on a folder in the details style enters the folder instead of opening it.
    actions().MnuStart->trigger();
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"}));
}

TEST_F(BrowseTest, ListClickFillsThePanelAndSelectsTheNode) {
    settings.Write("Kartotex", "Preference", "Layout", "5");
    StartOnSample();
    Activate(1); // into A
    window->Browser().lstManazer()->SelectPosition(1);
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "song.mp3");
    EXPECT_EQ(Find<QLabel>("capFileName")->toolTip(), "song.mp3");
    EXPECT_EQ(Find<QLabel>("capPath")->text(), "/cd/A/");
    // The trailing space is part of the size text the panel shows.
    EXPECT_EQ(Find<QLabel>("capSize")->text(), "4 Kb ");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Jméno souboru:");
    EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), "první\ndruhý");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 2");

    // Selecting ".." describes the folder above: the label switches to the folder wording and the
    // selected node becomes the root's key "x 0".
    window->Browser().lstManazer()->SelectPosition(0); // ".." shows the folder above
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "/cd/");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Jméno složky:");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 0");
}

TEST_F(BrowseTest, ViewCommandsSwitchPresentationAndTreeCommands) {
    StartOnSample();
    auto* tree = Find<QTreeView>("Strom");
    auto* list = Find<FolderListView>("lstManazer");
    // The four tree commands are checked together, because they are all enabled only while the
    // tree is shown.
    const auto expectTreeCommandsEnabled = [this](bool enabled) {
        for (QAction* command : {actions().optionButtons.open, actions().optionButtons.close,
                                 actions().OpenStrom, actions().CloseStrom}) {
            EXPECT_EQ(command->isEnabled(), enabled) << command->objectName().toStdString();
        }
    };
    ASSERT_EQ(window->CurrentViewMode(), ViewMode::Tree);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(list->isVisible());
    expectTreeCommandsEnabled(true);

    actions().listStyles.details->trigger();
    EXPECT_EQ(window->CurrentViewMode(), ViewMode::Details);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->CurrentStyle(), FolderListView::Style::Details);
    expectTreeCommandsEnabled(false);

    const struct {
        QAction* entry;
        ViewMode mode;
        FolderListView::Style style;
    } styles[] = {
        {actions().listStyles.bigIcon, ViewMode::LargeIcons, FolderListView::Style::LargeIcons},
        {actions().listStyles.smallIcon, ViewMode::SmallIcons, FolderListView::Style::SmallIcons},
        {actions().listStyles.list, ViewMode::List, FolderListView::Style::List}};
    // Each style entry must set both the window's view mode and the list's own style.
    for (const auto& s : styles) {
        s.entry->trigger();
        EXPECT_EQ(window->CurrentViewMode(), s.mode) << s.entry->text().toStdString();
        EXPECT_EQ(list->CurrentStyle(), s.style) << s.entry->text().toStdString();
    }
    // The list-view button returns to Details, not to List, the style chosen just before.
    actions().optionButtons.listView->trigger();
    EXPECT_EQ(window->CurrentViewMode(), ViewMode::Details);
    EXPECT_EQ(list->CurrentStyle(), FolderListView::Style::Details);

    actions().optionButtons.tree->trigger();
    EXPECT_EQ(window->CurrentViewMode(), ViewMode::Tree);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(list->isVisible());
    expectTreeCommandsEnabled(true);
}

TEST_F(BrowseTest, ExpandAllAndCollapseAll) {
    StartOnSample();
    auto* tree = Find<QTreeView>("Strom");
    const QModelIndex root = tree->model()->index(0, 0);
    actions().optionButtons.open->trigger();
    EXPECT_TRUE(tree->isExpanded(root));
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(1, 0, root)));
    actions().optionButtons.close->trigger();
    EXPECT_FALSE(tree->isExpanded(root));
}

TEST_F(BrowseTest, HidingEveryToolbarMovesTheRestUp) {
    Form1& form = StartOnSample();
    auto* combo = Find<QComboBox>("cmbCdList");
    // Activating the layout by hand settles the geometry without running the event loop, so
    // positions can be compared before and after.
    form.centralWidget()->layout()->activate();
    const int comboTop = combo->geometry().top();
    const int treeHeight = Find<QTreeView>("Strom")->height();
    // Hiding all three toolbars hides their whole row. The record combo then moves up and the tree
    // grows into the freed room.
    for (QAction* toolbarSwitch :
         {actions().mnuZaznam, actions().mnuPolozka, actions().mnuMoznosti}) {
        toolbarSwitch->trigger();
    }
    form.centralWidget()->layout()->activate();
    EXPECT_FALSE(actions().toolbarRow->isVisible());
    EXPECT_LT(combo->geometry().top(), comboTop);
    EXPECT_GT(Find<QTreeView>("Strom")->height(), treeHeight);

    // Showing only the options toolbar again must put Tool3 near the left edge, not where it stood
    // beside the others.
    actions().mnuMoznosti->trigger(); // Tool3 alone stands at the left
    form.centralWidget()->layout()->activate();
    EXPECT_TRUE(actions().Tool3->isVisible());
    EXPECT_FALSE(actions().Tool1->isVisible());
    EXPECT_LT(actions().Tool3->parentWidget()->x(), 20);
}

TEST_F(BrowseTest, InformationPanelSwitchesFromMenuAndButton) {
    StartOnSample();
    auto* panel = Find<QWidget>("Frame2");
    // The menu entry and the panel button stay checked alike, whichever of them switches the
    // panel.
    actions().mnuQuick->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(actions().optionButtons.quickInfo->isChecked());
    actions().optionButtons.quickInfo->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(actions().mnuQuick->isChecked());
}

// The list's model is checked through every refill and change: the load of the first record,
// entering a folder, a new label, going up, and another record in place of the first.
TEST_F(BrowseTest, FolderListModelStaysSoundWhileBrowsing) {
    CatalogueBuilder catalogue;
    // The two records have different roots, so rows left over from the first record would show up
    // as "/cd/" paths.
    catalogue.Add("Hudba", SampleItems("/cd/")).Add("Video", SampleItems("/dvd/"));
    catalogue.WriteTo(DataHomePath());
    settings.Write("Kartotex", "Preference", "Layout", "5");
    // The window is built without Start, so the tester is attached before the first load and
    // checks it too.
    window = std::make_unique<Form1>(context);
    FolderListModel* model = window->Browser().List();
    // Fatal mode aborts the test at the first inconsistency the tester finds in the model.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(window->Start());
    window->show();
    EXPECT_EQ(ListTexts(), (QStringList{"A", "readme.txt"}));

    Activate(0);
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"}));
    // Renaming through setData must reach the visible list straight away.
    EXPECT_TRUE(model->setData(model->index(1, 0), "píseň.mp3"));
    EXPECT_EQ(ListTexts(), (QStringList{"..", "píseň.mp3"}));
    Activate(0);
    EXPECT_EQ(ListTexts(), (QStringList{"A", "readme.txt"}));

    auto* records = Find<QComboBox>("cmbCdList");
    records->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated in Qt, so the test emits it to act as the
    // user's choice.
    emit records->activated(1);
    EXPECT_EQ(window->Browser().Navigation().CurrentFolderPath(), "/dvd/");
    EXPECT_EQ(ListTexts(), (QStringList{"A", "readme.txt"}));
    Activate(0);
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"})); // the new record's, not a stale row
}

TEST_F(BrowseTest, TreeModelIsSoundAndHoldsEveryNode) {
    StartOnSample();
    TreeModel* model = window->Browser().Tree();
    // Attached after loading, the tester checks the tree as it stands and through the calls that
    // follow.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex root = model->index(0, 0);
    // There is one top-level node, the root, whose three children come in the same order as in the
    // list, and each child's parent is the root.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->rowCount(root), 3);
    EXPECT_EQ(model->index(0, 0, root).data().toString(), "B");
    EXPECT_EQ(model->index(1, 0, root).data().toString(), "A");
    EXPECT_EQ(model->index(2, 0, root).data().toString(), "readme.txt");
    EXPECT_EQ(model->parent(model->index(1, 0, root)), root);
}

} // namespace
} // namespace kartotex
