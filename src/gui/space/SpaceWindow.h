#pragma once
// "Obsazení místa": the treemap of a record's folders by the bytes of their files, each file
// coloured by its group; the outermost level shows every stored record by its size with its
// medium's free space. A click or Enter zooms into a folder (or a record), Backspace goes up,
// the breadcrumb above tells where; the status line and the tooltip tell the path and size under
// the pointer. A double-click or Ctrl+Enter selects the item in the main window and closes.
//
// The window is modal while open: it reads the main window's record, which nothing changes
// meanwhile. Another record chosen on the catalogue's level is loaded into the window's own.

#include "core/app/CatalogueSpace.h"
#include "core/space/FileGroup.h"
#include "core/space/SpaceTree.h"
#include "core/store/Record.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kartotex {

struct AppContext;
class Form8;
class TreemapView;

class SpaceWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpaceWindow)

  public:
    SpaceWindow(AppContext& context, Form8& progress, const FileTypeTable& fileTypes,
                QWidget* parent);
    ~SpaceWindow() override;

    // Shows the window on the folder `row` of the main window's record, stored as `recordName`
    // (empty while it is not stored).
    void Open(const Record& record, const std::string& recordName, std::size_t folder);

    TreemapView* Map() const { return picMap_; }
    // Zooms into the folder or record of the tile; a file's tile zooms into its folder.
    void ZoomInto(std::size_t tile);
    // Goes to the folder around the one shown, from a record's root to the catalogue's level.
    void GoUp();

  signals:
    // The item `key` of the record `record` is to be shown; `mainRecord`: in the record the main
    // window holds.
    void ItemChosen(const QString& record, const std::string& key, bool mainRecord);

  private:
    void ShowRecord(const Record& record, const std::string& name);
    void LayOut();
    void LayOutRecord();
    void LayOutCatalogue();
    void ShowBreadcrumb();
    void TellTile(std::size_t tile);
    void Choose(std::size_t rowOrRecord, bool onCatalogue);
    // Reads the sizes of every record under the progress window; false when that failed.
    bool ReadCatalogue();
    // Loads a stored record into the window's own under the progress window.
    bool LoadStored(const std::string& name);

    AppContext& context_;
    Form8& progress_;
    const FileTypeTable& fileTypes_;
    FileGroups groups_;
    const Record* mainRecord_ = nullptr;
    std::string mainName_;
    Record ownRecord_;
    const Record* record_ = nullptr; // the main window's or the window's own
    std::string recordName_;
    std::unique_ptr<SpaceTree> space_;
    std::optional<std::size_t> folder_; // none: the catalogue's level
    std::optional<SpaceStatistics> catalogue_;
    std::vector<std::size_t> tileItems_; // of each tile: its row, or its record on the catalogue's
    // What the first click of a double-click was on, before it zoomed.
    std::optional<std::pair<std::size_t, bool>> pressed_;
    QLabel* lblPath_;
    TreemapView* picMap_;
    QLabel* lblStatus_;
};

} // namespace kartotex
