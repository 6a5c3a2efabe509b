#pragma once
// The two presentations of the record in memory and the information panel beside them: the tree
// `Strom`, the folder list `lstManazer` and `Frame2`. The panel shows the entry selected in the
// presentation shown, and is empty when nothing is selected there.

#include "core/browse/FolderNavigation.h"
#include "core/medium/MediumIdentity.h"
#include "core/store/Record.h"

#include <QObject>

#include <optional>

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
    // Puts `next` in place of the record in memory, selects its root in the tree and shows its
    // root folder in the list. `medium` is what its scan read of the medium, when known.
    void ReplaceRecord(Record&& next, std::optional<MediumIdentity> medium = std::nullopt);
    const Record& record() const { return record_; }
    // The medium of the record in memory, when known.
    const std::optional<MediumIdentity>& Medium() const { return medium_; }

    // The list shows the record root with an empty history.
    void ShowFolderRoot();
    // Refills the list for the current folder and selects its first entry.
    void FillFolderList();
    // The selected node's item in the panel.
    void TreeClicked();
    // The tree selection follows the list, then the selected entry's item in the panel.
    void ListClicked();
    // Selects the list entry at `position` as a search does: neither the panel nor the tree
    // follows, as they would a click.
    void SelectListEntryQuietly(int position);
    // Double-click or Enter in the list: enters a folder or goes up; a file entry is announced
    // for starting.
    void ListActivated();
    // Selects the node of `row` in the tree, its folders opened and the node scrolled into view.
    void ShowNode(std::size_t row);
    // Expands or collapses every node.
    void OpenClose(bool expand);
    void ShowItemInfo(const QString& key);

    // The key of the selected node of the tree, or empty.
    QString SelectedNodeKey() const;

  signals:
    // A file entry of the list was double-clicked or chosen with Enter.
    void FileActivated(const QString& key);
    // The record in memory is about to be replaced: rows read so far are about to go.
    void RecordReplacing();
    // Another record (or none) is in memory now: a load, a scan, or the window closing.
    void RecordReplaced();

  private:
    bool TreeShown() const;
    void TreeSelectionChanged();
    void ListSelectionChanged();

    Record& record_;
    std::optional<MediumIdentity> medium_;
    TreeModel* treeModel_;
    FolderListModel* listModel_;
    QTreeView* Strom_;
    FolderListView* lstManazer_;
    InfoPanel* Frame2_;
    FolderNavigation navigation_;
    bool quietListSelection_ = false;
};

} // namespace kartotex
