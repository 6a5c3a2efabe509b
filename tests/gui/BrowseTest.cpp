#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"

#include "gui/shared/MainActions.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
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
        items.push_back(MakeItem(4, "B", "/cd/", false, "x 1", "0"));
        items[2].comment = "první\r\ndruhý";
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", items);
        WriteFile("data/cdlist.idx", catalogue.listBytes);
        WriteFile("data/cddata.idx", catalogue.dataBytes);
        Form1& form = StartWindow();
        form.show();
        return form;
    }
    QStringList ListTexts() {
        QStringList texts;
        const QAbstractItemModel* model = window->Browser().lstManazer()->VisibleView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString();
        }
        return texts;
    }
    void Activate(int position) {
        FolderListView* list = window->Browser().lstManazer();
        list->SelectPosition(position);
        QTest::keyClick(list->VisibleView(), Qt::Key_Return);
    }
    QAction* Tool3(const char* key) { return window->Actions().Button("Tool3", key); }
};

TEST_F(BrowseTest, ListShowsFoldersFirstAndNavigatesDownAndUp) {
    StartOnSample();
    EXPECT_EQ(ListTexts(), (QStringList{"B", "A", "readme.txt"}));
    EXPECT_EQ(window->Browser().lstManazer()->SelectedPosition(), 0);

    Activate(1);
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"}));
    EXPECT_EQ(window->Browser().Navigation().CurrentFolderPath(), "/cd/A/");
    EXPECT_EQ(window->Browser().lstManazer()->SelectedPosition(), 0);

    Activate(0);
    EXPECT_EQ(ListTexts(), (QStringList{"B", "A", "readme.txt"}));
    Activate(0); // the empty folder B
    EXPECT_EQ(ListTexts(), (QStringList{".."}));
}

TEST_F(BrowseTest, StartFromTheItemMenuEntersAFolderInAListStyle) {
    StartOnSample();
    window->findChild<QAction*>("ListView_Details")->trigger();
    window->Browser().lstManazer()->SelectPosition(1);
    window->Actions().Menu("MnuStart")->trigger();
    EXPECT_EQ(ListTexts(), (QStringList{"..", "song.mp3"}));
}

TEST_F(BrowseTest, ListClickFillsThePanelAndSelectsTheNode) {
    StartOnSample();
    Activate(1); // into A
    window->Browser().lstManazer()->SelectPosition(1);
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "song.mp3");
    EXPECT_EQ(Find<QLabel>("capFileName")->toolTip(), "song.mp3");
    EXPECT_EQ(Find<QLabel>("capPath")->text(), "/cd/A/");
    EXPECT_EQ(Find<QLabel>("capSize")->text(), "4 Kb ");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Jméno souboru:");
    EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), "první\ndruhý");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 2");

    window->Browser().lstManazer()->SelectPosition(0); // ".." shows the folder above
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "/cd/");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Jméno složky:");
    EXPECT_EQ(window->Browser().SelectedNodeKey(), "x 0");
}

TEST_F(BrowseTest, LoadingAnotherRecordClearsThePanel) {
    StartOnSample();
    window->Browser().lstManazer()->SelectPosition(2);
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "readme.txt");
    window->Catalogue().LoadCd();
    EXPECT_EQ(Find<QLabel>("capFileName")->text(), "");
    EXPECT_EQ(Find<QPlainTextEdit>("txtComment")->toPlainText(), "");
}

TEST_F(BrowseTest, ViewCommandsSwitchPresentationAndTreeCommands) {
    StartOnSample();
    auto* tree = Find<QTreeView>("Strom");
    auto* list = Find<FolderListView>("lstManazer");
    ASSERT_EQ(window->ViewMode(), 1);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(Tool3("open")->isEnabled());

    window->findChild<QAction*>("ListView_Details")->trigger();
    EXPECT_EQ(window->ViewMode(), 5);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->CurrentStyle(), FolderListView::Style::Details);
    EXPECT_FALSE(Tool3("open")->isEnabled());
    EXPECT_FALSE(Tool3("close")->isEnabled());
    EXPECT_FALSE(window->Actions().Menu("OpenStrom")->isEnabled());
    EXPECT_FALSE(window->Actions().Menu("CloseStrom")->isEnabled());

    const struct {
        const char* key;
        int mode;
        FolderListView::Style style;
    } styles[] = {{"BigIcon", 2, FolderListView::Style::LargeIcons},
                  {"SmallIcon", 3, FolderListView::Style::SmallIcons},
                  {"ListView", 4, FolderListView::Style::List}};
    for (const auto& s : styles) {
        window->findChild<QAction*>(QString("ListView_") + s.key)->trigger();
        EXPECT_EQ(window->ViewMode(), s.mode) << s.key;
        EXPECT_EQ(list->CurrentStyle(), s.style) << s.key;
    }
    Tool3("ListView")->trigger();
    EXPECT_EQ(window->ViewMode(), 5);

    Tool3("Tree")->trigger();
    EXPECT_EQ(window->ViewMode(), 1);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(window->Actions().Menu("OpenStrom")->isEnabled());
}

TEST_F(BrowseTest, ExpandAllAndCollapseAll) {
    StartOnSample();
    auto* tree = Find<QTreeView>("Strom");
    const QModelIndex root = tree->model()->index(0, 0);
    Tool3("open")->trigger();
    EXPECT_TRUE(tree->isExpanded(root));
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(1, 0, root)));
    Tool3("close")->trigger();
    EXPECT_FALSE(tree->isExpanded(root));
}

TEST_F(BrowseTest, HidingEveryToolbarMovesTheRestUp) {
    Form1& form = StartOnSample();
    auto* combo = Find<QComboBox>("cmbCdList");
    form.centralWidget()->layout()->activate();
    const int comboTop = combo->geometry().top();
    const int treeHeight = Find<QTreeView>("Strom")->height();
    for (const char* entry : {"mnuZaznam", "mnuPolozka", "mnuMoznosti"}) {
        form.Actions().Menu(entry)->trigger();
    }
    form.centralWidget()->layout()->activate();
    EXPECT_FALSE(form.Actions().ToolbarRow()->isVisible());
    EXPECT_LT(combo->geometry().top(), comboTop);
    EXPECT_GT(Find<QTreeView>("Strom")->height(), treeHeight);

    form.Actions().Menu("mnuMoznosti")->trigger(); // Tool3 alone stands at the left
    form.centralWidget()->layout()->activate();
    EXPECT_TRUE(form.Actions().Toolbar(3)->isVisible());
    EXPECT_FALSE(form.Actions().Toolbar(1)->isVisible());
    EXPECT_LT(form.Actions().Toolbar(3)->parentWidget()->x(), 20);
}

TEST_F(BrowseTest, InformationPanelSwitchesFromMenuAndButton) {
    StartOnSample();
    auto* panel = Find<QWidget>("Frame2");
    window->Actions().Menu("mnuQuick")->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Tool3("QuickInfo")->isChecked());
    Tool3("QuickInfo")->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(window->Actions().Menu("mnuQuick")->isChecked());
}

TEST_F(BrowseTest, MenusCarryTheirCaptionsAndShortcuts) {
    StartOnSample();
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {"mnuNew", "&Nový", "Ctrl+N"},
        {"mnuList", "Na&listovat", "Ctrl+O"},
        {"mnuSave", "&Uložit", "Ctrl+S"},
        {"mnuRen", "&Přejmenovat", "Shift+F2"},
        {"mnuDel", "&Smazat", "Shift+Del"},
        {"mnuEnd", "&Konec", "Ctrl+X"},
        {"mnuSearch", "&Najít", "Ctrl+F"},
        {"mnuSearchAgain", "Najít &další", "F3"},
        {"mnuDictionary", "&Rejstřík", "Ctrl+L"},
        {"mnuWizard", "&Průvodce vytvořením záznamu", "F5"},
        {"mnuAsoc", "&Typy souborů", "Ctrl+T"},
        {"mnuQuick", "Panel &informací", "Ctrl+I"},
        {"mnuHelp", "&Nápověda k programu", "F1"},
        {"RenameItem", "Přejmenovat", "F2"},
        {"mnuDelete", "Smazat", "Del"},
        {"OpenStrom", "Rozevřít strom", "Ctrl+Ins"},
        {"CloseStrom", "Zavřít strom", "Shift+Ins"},
        {"mnuProperties", "Vlastnosti", "Ctrl+V"},
    };
    for (const auto& e : entries) {
        QAction* action = window->Actions().Menu(e.name);
        ASSERT_NE(action, nullptr) << e.name;
        EXPECT_EQ(action->text(), e.caption) << e.name;
        EXPECT_EQ(action->shortcut().toString(), e.shortcut) << e.name;
    }
    const QList<QAction*> itemMenu = window->Actions().ItemMenu()->actions();
    QStringList shape;
    for (QAction* action : itemMenu) {
        shape << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(shape, (QStringList{"Spustit", "-", "Odeslat do...", "-", "Přejmenovat", "Smazat",
                                  "-", "Rozevřít strom", "Zavřít strom", "-", "Vlastnosti"}));
}

TEST_F(BrowseTest, ToolbarsHoldTheirButtonsInOrder) {
    StartOnSample();
    const QStringList expected[3] = {
        {"new", "rename", "save", "delete", "listing"},
        {"rename", "Delete", "properties", "search", "search again", "download"},
        {"open", "close", "Tree", "ListView", "QuickInfo", "asociace", "Dictionary", "wizard"}};
    for (int number = 1; number <= 3; ++number) {
        QStringList keys;
        for (QAction* action : window->Actions().Toolbar(number)->actions()) {
            keys << action->data().toString();
        }
        EXPECT_EQ(keys, expected[number - 1]) << number;
    }
    EXPECT_EQ(window->Actions().Button("Tool2", "search again")->toolTip(), "Najít další");
    EXPECT_EQ(Tool3("QuickInfo")->toolTip(), "Zobrazí / skryje panel informací");
}

TEST_F(BrowseTest, TreeModelIsSoundAndHoldsEveryNode) {
    StartOnSample();
    TreeModel* model = window->Browser().Tree();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex root = model->index(0, 0);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->rowCount(root), 3);
    EXPECT_EQ(model->index(0, 0, root).data().toString(), "B");
    EXPECT_EQ(model->index(1, 0, root).data().toString(), "A");
    EXPECT_EQ(model->index(2, 0, root).data().toString(), "readme.txt");
    EXPECT_EQ(model->parent(model->index(1, 0, root)), root);
}

} // namespace
} // namespace kartotex
