#pragma once
// The main list `lstManazer`: the entries of one folder in four styles (large icons, small
// icons, list, details), all views of one model sharing one selection.

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;

namespace kartotex {

class SettingsStore;

class FolderListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderListView)

  public:
    enum class Style { LargeIcons, SmallIcons, List, Details };

    explicit FolderListView(QAbstractItemModel* model, QWidget* parent = nullptr);

    void SetStyle(Style style);
    Style CurrentStyle() const { return style_; }

    // The position of the selected entry, or -1.
    int SelectedPosition() const;
    void SelectPosition(int position);
    // Starts editing the selected entry's label.
    void EditSelected();
    QAbstractItemView* VisibleView() const;

    // The widths of the details columns, in pixels: wide enough for a usual name, size and
    // date in the list's font; the user may change them.
    QList<int> DefaultColumnWidths() const;
    QList<int> ColumnWidths() const;
    // Takes the widths kept in the settings; a width that cannot be used stays at its default.
    void RestoreColumnWidths(const SettingsStore& settings);
    void StoreColumnWidths(SettingsStore& settings) const;

  signals:
    // A mouse click on an entry, or the keyboard moving the selection.
    void EntryClicked();
    // A double-click or Enter on the selected entry.
    void EntryActivated();
    void ContextMenuRequested(const QPoint& globalPosition);
    // A character from "0" to "z" was typed: the search by part of a name begins with it.
    void SearchTyped(const QString& character);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QAbstractItemView* view);
    void SetUpDetails();
    // The cell of the large-icon grid in the list's font.
    QSize LargeIconCell() const;

    QAbstractItemModel* model_;
    QListView* iconView_;
    QTreeView* detailsView_;
    QStackedLayout* stack_;
    QItemSelectionModel* selection_;
    Style style_ = Style::Details;
};

} // namespace kartotex
