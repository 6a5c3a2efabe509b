// Expanding and collapsing every node of the tree on a record of some thousands of items: which
// nodes end up expanded, that the current node stays, the busy cursor meanwhile, and that the
// tree holds a persistent index only for folders the view keeps expanded, also after a delete
// and a load.

#include "support/CatalogueBuilder.h"

#include "core/edit/DeleteItem.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"

#include <QApplication>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// `folders` folders under the root, each holding five sub-folders of ten files and one empty
// folder: 1 + folders * 61 nodes, 1 + folders * 6 of them with children.
Record GenerateRecord(std::size_t folders) {
    Record record;
    const auto add = [&record](const std::string& name, const std::string& location, bool isFile,
                               std::size_t parentRow) {
        const std::size_t row = record.items.ItemCount();
        record.AddItem(MakeItem(row, name, location, isFile, row == 0 ? "" : ItemKey(parentRow),
                                row == 0 ? "" : kLastChild));
        return row;
    };
    add("/data/", "/data/", false, 0);
    for (std::size_t f = 0; f < folders; ++f) {
        const std::string name = "slozka" + std::to_string(f);
        const std::size_t folder = add(name, "/data/", false, 0);
        for (std::size_t s = 0; s < 5; ++s) {
            const std::string location = "/data/" + name + "/";
            const std::size_t sub = add("podslozka" + std::to_string(s), location, false, folder);
            const std::string subLocation = location + "podslozka" + std::to_string(s) + "/";
            for (std::size_t file = 0; file < 10; ++file) {
                add("soubor" + std::to_string(file) + ".txt", subLocation, true, sub);
            }
            add("prazdna", subLocation, false, sub);
        }
    }
    return record;
}

// The persistent indexes a model keeps, read through the protected member without a subclass.
struct PersistentIndexes : QAbstractItemModel {
    using QAbstractItemModel::persistentIndexList;
};
qsizetype PersistentIndexCount(const QAbstractItemModel& model) {
    return (model.*(&PersistentIndexes::persistentIndexList))().size();
}

class TreeExpandTest : public ::testing::Test {
  protected:
    static constexpr std::size_t kFolders = 60;
    static constexpr std::size_t kNodes = 1 + kFolders * 61;
    static constexpr std::size_t kNodesWithChildren = 1 + kFolders * 6;
    // The current node and its selection hold one each.
    static constexpr qsizetype kSelectionIndexes = 2;

    TreeExpandTest() {
        browser.ReplaceRecord(GenerateRecord(kFolders));
        window.show();
    }

    QTreeView& tree() { return *browser.Strom(); }
    TreeModel& model() { return *browser.Tree(); }

    std::vector<QModelIndex> AllNodes() {
        std::vector<QModelIndex> nodes;
        std::vector<QModelIndex> pending{QModelIndex()};
        while (!pending.empty()) {
            const QModelIndex parent = pending.back();
            pending.pop_back();
            for (int row = 0; row < model().rowCount(parent); ++row) {
                nodes.push_back(model().index(row, 0, parent));
                pending.push_back(nodes.back());
            }
        }
        return nodes;
    }
    // How many nodes are expanded, and whether each is exactly when it has children (or none is).
    struct Expansion {
        std::size_t expanded = 0;
        std::size_t mismatches = 0;
    };
    Expansion ExpansionWhenEveryFolder(bool expanded) {
        Expansion result;
        for (const QModelIndex& node : AllNodes()) {
            result.expanded += tree().isExpanded(node) ? 1 : 0;
            const bool expected = expanded && model().rowCount(node) > 0;
            result.mismatches += tree().isExpanded(node) != expected ? 1 : 0;
        }
        return result;
    }
    void MakeCurrent(std::size_t row) { tree().setCurrentIndex(model().IndexOfRow(row)); }

    QWidget window;
    Record record;
    RecordBrowser browser{record, &window};
};

TEST_F(TreeExpandTest, ExpandAllOpensEveryFolderAndCollapseAllClosesThemKeepingTheCurrentNode) {
    ASSERT_EQ(AllNodes().size(), kNodes);
    MakeCurrent(kNodes - 3); // a file deep in the last folder
    const QString current = browser.SelectedNodeKey();
    ASSERT_FALSE(current.isEmpty());

    for (int round = 0; round < 2; ++round) {
        browser.OpenClose(true);
        const Expansion open = ExpansionWhenEveryFolder(true);
        EXPECT_EQ(open.expanded, kNodesWithChildren) << "round " << round;
        EXPECT_EQ(open.mismatches, 0U) << "round " << round;
        EXPECT_EQ(browser.SelectedNodeKey(), current);

        browser.OpenClose(false);
        const Expansion closed = ExpansionWhenEveryFolder(false);
        EXPECT_EQ(closed.expanded, 0U) << "round " << round;
        EXPECT_EQ(browser.SelectedNodeKey(), current);
    }
}

// Qt stores persistent indexes in a hash where removing many of them at once can cost the square
// of their number: a persistent index per file made collapsing a big tree take minutes.
TEST_F(TreeExpandTest, TreeKeepsPersistentIndexesOnlyForExpandedFolders) {
    MakeCurrent(1);
    for (int round = 0; round < 2; ++round) {
        browser.OpenClose(true);
        EXPECT_LE(PersistentIndexCount(model()), kNodesWithChildren + kSelectionIndexes)
            << "round " << round;
        browser.OpenClose(false);
        EXPECT_LE(PersistentIndexCount(model()), kSelectionIndexes) << "round " << round;
    }
}

TEST_F(TreeExpandTest, ExpandedTreeFollowsADeleteAndALoad) {
    browser.OpenClose(true);
    TreeModel* treeModel = &model();
    ItemRemover remover(record, {[treeModel](std::size_t row) { treeModel->BeginRemoveNode(row); },
                                 [treeModel] { treeModel->EndRemoveNode(); }});
    bool confirmed = true;
    ASSERT_TRUE(remover.DeleteItem(ItemKey(3), DeleteMode::User, confirmed));      // a file
    ASSERT_TRUE(remover.DeleteItem(ItemKey(1 + 61), DeleteMode::User, confirmed)); // a folder
    EXPECT_EQ(AllNodes().size(), kNodes - 1 - 61);
    const Expansion afterDelete = ExpansionWhenEveryFolder(true);
    EXPECT_EQ(afterDelete.expanded, kNodesWithChildren - 6);
    EXPECT_EQ(afterDelete.mismatches, 0U);
    EXPECT_LE(PersistentIndexCount(model()), kNodesWithChildren + kSelectionIndexes);

    browser.ReplaceRecord(GenerateRecord(kFolders));
    EXPECT_EQ(AllNodes().size(), kNodes);
    EXPECT_EQ(ExpansionWhenEveryFolder(false).expanded, 0U);
    EXPECT_LE(PersistentIndexCount(model()), kSelectionIndexes);
}

TEST_F(TreeExpandTest, BusyCursorShowsWhileEveryNodeChanges) {
    std::vector<std::optional<Qt::CursorShape>> shapes;
    const auto noteCursor = [&shapes] {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
    };
    QObject::connect(&tree(), &QTreeView::expanded, &window, noteCursor);
    QObject::connect(&tree(), &QTreeView::collapsed, &window, noteCursor);

    for (const bool expand : {true, false}) {
        shapes.clear();
        browser.OpenClose(expand);
        ASSERT_EQ(shapes.size(), kNodesWithChildren) << "expand " << expand;
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), Qt::WaitCursor),
                  static_cast<std::ptrdiff_t>(shapes.size()))
            << "expand " << expand;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "expand " << expand;
    }
}

} // namespace
} // namespace kartotex
