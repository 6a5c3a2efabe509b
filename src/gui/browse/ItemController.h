#pragma once
// The commands of the main window that reach the real files or show an item whole: starting a
// file ("Spustit", double-clicks), send-to (the preset folder or a chosen one) and the
// properties window.

#include "core/copy/CopyJob.h"
#include "core/filedetails/MediaDetails.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/Record.h"
#include "gui/shared/ViewMode.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <optional>

class QWidget;

namespace kartotex {

struct AppContext;
class CopyProgressDialog;
class Form5;
class MainActions;
class RecordBrowser;

// The record names the commands ask for the medium with, read when asked.
struct RecordNames {
    std::function<QString()> shown;  // the text of the record combo box (starting a file)
    std::function<QString()> stored; // the name of the loaded stored record (send-to)
};

// The details the catalogue keeps of the item of a row of the record shown (properties).
using ItemDetailsReader = std::function<std::optional<MediaDetails>(std::size_t row)>;

// An item to send that need not be the one selected: where it lies on its medium and the name
// of the record it is in, for the medium prompt.
struct ItemToSend {
    std::string path; // empty when there is no such item: the copy then names what is missing
    bool isFile = false;
    QString recordName;
    std::string archivePath; // the archive the item lies in, when the scan read it as a folder
};

class ItemController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemController)

  public:
    // `viewMode` is the main window's, read at each command; `sendToFolder` is the one read at
    // start-up.
    ItemController(AppContext& context, const Record& record, RecordBrowser& browser,
                   const MainActions& actions, const ViewMode& viewMode,
                   const FileTypeTable& fileTypes, const QString& sendToFolder, RecordNames names,
                   ItemDetailsReader details, QWidget* window);
    ~ItemController() override;

    // "Spustit": the tree's selected file in tree mode; in a list style as a double-click.
    void StartCommand();
    // The selected item (node or list entry, as the view mode says) to the preset send-to
    // folder; without one, the user is told to set it.
    void SendToPresetFolder();
    // The selected item to a folder the user chooses.
    void SendToChosenFolder();
    // The same for any item.
    void SendToPresetFolder(const ItemToSend& item);
    void SendToChosenFolder(const ItemToSend& item);
    // The properties of the tree's selected node.
    void PropertiesCommand();
    // Fills and shows the properties window for the item of `row`.
    void ShowItemProperties(std::size_t row, int iconIndex, bool isRoot);
    // Starts the file of the item `key` names, asking `owner`'s user for its medium while it is
    // not there; a folder starts nothing.
    void StartItem(const std::string& key, bool beep, QWidget* owner);
    // The key of the selected node (tree mode) or list entry (a list style), or empty.
    std::string SelectedKey() const;

  signals:
    void StatusChanged(const QString& text);

  private:
    bool TreeMode() const { return viewMode_ == ViewMode::Tree; }
    ItemToSend SelectedItemToSend() const;
    void SendItemTo(const ItemToSend& item, const QString& destination);
    // Tells that the item at `itemPath` lies inside the archive at `archivePath`, so it is
    // neither opened (`toOpen`) nor sent.
    void TellInsideArchive(const std::string& itemPath, const std::string& archivePath, bool toOpen,
                           QWidget* owner);
    // The copy on a worker thread under the progress window.
    CopyResult CopyOnWorker(const std::string& source, const QString& destination);
    ReplaceAnswer AskReplace(const QString& target);
    void ShowCopyEnd(const CopyResult& result);

    AppContext& context_;
    const Record& record_;
    RecordBrowser& browser_;
    const ViewMode& viewMode_;
    const FileTypeTable& fileTypes_;
    const QString& sendToFolder_;
    RecordNames names_;
    ItemDetailsReader details_;
    QWidget* window_;
    QPointer<Form5> Form5_;
    CopyProgressDialog* copyProgress_ = nullptr;
    std::atomic_bool cancelCopy_{false};
};

} // namespace kartotex
