#pragma once
// The two presentations of the record in memory and the information panel beside them: the tree
// `Strom`, the folder list `lstManazer` and `Frame2`, kept in step as the user clicks.

#include "core/browse/FolderNavigation.h"
#include "core/store/Record.h"

#include <QObject>

class QTreeView;
class QWidget;

namespace kartotex {

class FolderListModel;
class FolderListView;
class InfoPanel;
class TreeModel;

class RecordBrowser final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordBrowser)

  public:
    RecordBrowser(Record& record, QWidget* parent);

    QTreeView* Strom() const { return Strom_; }
    FolderListView* lstManazer() const { return lstManazer_; }
    InfoPanel* Frame2() const { return Frame2_; }
    TreeModel* Tree() const { return treeModel_; }
    FolderListModel* List() const { return listModel_; }
    const FolderNavigation& Navigation() const { return navigation_; }

    // Call around replacing the record in memory (a load or a scan).
    void BeginRebuild();
    void EndRebuild();
    // Puts `next` in place of the record in memory and shows its root folder.
    void ReplaceRecord(Record&& next);

    // The list shows the record root with an empty history.
    void ShowFolderRoot();
    // Refills the list for the current folder and selects its first entry.
    void FillFolderList();
    // Tree click: the selected node's item in the panel.
    void TreeClicked();
    // List click: the tree selection follows the list, then the entry's item in the panel.
    void ListClicked();
    // Double-click or Enter in the list: enters a folder or goes up; a file entry stays.
    void ListActivated();
    // Expands or collapses every node.
    void OpenClose(bool expand);
    void ShowItemInfo(const QString& key);

    // The key of the selected node of the tree, or empty.
    QString SelectedNodeKey() const;

  private:
    Record& record_;
    TreeModel* treeModel_;
    FolderListModel* listModel_;
    QTreeView* Strom_;
    FolderListView* lstManazer_;
    InfoPanel* Frame2_;
    FolderNavigation navigation_;
};

} // namespace kartotex
