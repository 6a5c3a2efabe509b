/*
 * Connects menu actions, tree and list signals to the item commands: starting an item, copying it
 * to the preset folder or to a chosen one, and showing its properties. The selected item's key
 * comes from the tree or from the list, depending on the view mode. It is looked up in the
 * record's item table, and an item that lies inside an archive is refused with a message. A copy
 * runs CopyInto on a background worker. Meanwhile a progress dialog, created on first use and
 * kept, receives paths posted from the worker. Questions about replacing a file are asked on the
 * interface thread while the worker waits. The properties window Form5 is likewise created on
 * demand and reused.
 */
#include "gui/browse/ItemController.h"

#include "core/browse/EnclosingArchive.h"
#include "core/browse/ItemPath.h"
#include "gui/browse/CopyProgressDialog.h"
#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/Form5.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/RunItemFile.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/MainActions.h"
#include "platform/LocalPath.h"

#include <QAction>
#include <QTreeView>

namespace kartotex {

// The record, browser, view mode, file types and context are held by reference and must outlive
// the controller. As a QObject child of the window, the controller is deleted with it.
ItemController::ItemController(AppContext& context, const Record& record, RecordBrowser& browser,
                               const MainActions& actions, const ViewMode& viewMode,
                               const FileTypeTable& fileTypes, const QString& sendToFolder,
                               RecordNames names, ItemDetailsReader details, QWidget* window)
    : QObject(window), context_(context), record_(record), browser_(browser), viewMode_(viewMode),
      fileTypes_(fileTypes), sendToFolder_(sendToFolder), names_(std::move(names)),
      details_(std::move(details)), window_(window) {
    connect(actions.MnuStart, &QAction::triggered, this, &ItemController::StartCommand);
    // A double-click in the tree starts the item without a beep. A file activated in the list
    // passes true for the beep.
    connect(browser_.Strom(), &QTreeView::doubleClicked, this,
            [this] { StartItem(browser_.SelectedNodeKey().toStdString(), false, window_); });
    connect(&browser_, &RecordBrowser::FileActivated, this,
            [this](const QString& key) { StartItem(key.toStdString(), true, window_); });
    // Both actions send to the preset folder, and both properties actions below share one handler.
    for (QAction* sendTo : {actions.mnuSendToTemp, actions.itemButtons.download}) {
        connect(sendTo, &QAction::triggered, this, [this] { SendToPresetFolder(); });
    }
    connect(actions.mnuListtuj, &QAction::triggered, this, [this] { SendToChosenFolder(); });
    for (QAction* properties : {actions.mnuProperties, actions.itemButtons.properties}) {
        connect(properties, &QAction::triggered, this, &ItemController::PropertiesCommand);
    }
}

ItemController::~ItemController() = default;

// In list mode the selected position indexes List()->Entries() directly. A position of -1 gives an
// empty key, which the callers treat as nothing selected.
std::string ItemController::SelectedKey() const {
    if (TreeMode()) {
        return browser_.SelectedNodeKey().toStdString();
    }
    const int position = browser_.lstManazer()->SelectedPosition();
    if (position < 0) {
        return {};
    }
    return browser_.List()->Entries()[static_cast<std::size_t>(position)].key;
}

void ItemController::StartCommand() {
    if (TreeMode()) {
        StartItem(browser_.SelectedNodeKey().toStdString(), false, window_);
    } else {
        // In list mode the list's own activation decides whether to enter a folder or start a
        // file.
        browser_.ListActivated(); // a folder is entered, a file started
    }
}

void ItemController::StartItem(const std::string& key, bool beep, QWidget* owner) {
    // An empty record or an empty key does nothing.
    if (record_.tree.NodeCount() == 0 || key.empty()) {
        return;
    }
    const auto row = record_.items.FindItemRow(key);
    if (row && !record_.items[*row].isFile()) {
        return; // the tree opens or closes a folder itself
    }
    const std::string path = row ? ItemPathOnMedium(record_.items[*row]) : std::string();
    // For an item inside an archive, the user is told where it lies, with toOpen set to true, and
    // nothing is run.
    if (const std::optional<std::size_t> archive =
            row ? EnclosingArchive(record_, *row) : std::nullopt) {
        TellInsideArchive(path, ItemPathOnMedium(record_.items[*archive]), true, owner);
        return;
    }
    RunItemFile(context_.prompt, path, names_.shown(), owner, beep);
}

void ItemController::SendToPresetFolder() {
    // A record with no nodes has nothing to send.
    if (record_.tree.NodeCount() != 0) {
        SendToPresetFolder(SelectedItemToSend());
    }
}

void ItemController::SendToChosenFolder() {
    if (record_.tree.NodeCount() != 0) {
        SendToChosenFolder(SelectedItemToSend());
    }
}

void ItemController::SendToPresetFolder(const ItemToSend& item) {
    if (sendToFolder_.isEmpty()) {
        context_.prompt.Message(
            window_,
            {QStringLiteral("Nastavte prosím cílovou složku pro kopírování (možnosti programu)"),
             QStringLiteral("Nelze kopírovat"), QMessageBox::Information});
        return;
    }
    SendItemTo(item, sendToFolder_);
}

void ItemController::SendToChosenFolder(const ItemToSend& item) {
    const QString folder =
        context_.prompt.ChooseFolder(window_, QStringLiteral("Vyberte cílovou složku"));
    if (!folder.isEmpty()) {
        SendItemTo(item, folder);
    }
}

// The item starts with an empty path, isFile false and the stored record name. It stays like that
// when the key is not in the table. The archive path is filled only when the record knows an
// enclosing archive.
ItemToSend ItemController::SelectedItemToSend() const {
    ItemToSend item{{}, false, names_.stored(), {}};
    if (const auto row = record_.items.FindItemRow(SelectedKey())) {
        item.path = ItemPathOnMedium(record_.items[*row]);
        item.isFile = record_.items[*row].isFile();
        if (const std::optional<std::size_t> archive = EnclosingArchive(record_, *row)) {
            item.archivePath = ItemPathOnMedium(record_.items[*archive]);
        }
    }
    return item;
}

void ItemController::TellInsideArchive(const std::string& itemPath, const std::string& archivePath,
                                       bool toOpen, QWidget* owner) {
    context_.prompt.Message(owner, InsideArchiveRequest(itemPath, archivePath, toOpen));
}

// The archive is found in this order: first the record's own archive path; then, if the file
// exists at its path, no archive; otherwise ArchiveFileHolding looks on the disk. A file not found
// at its path asks for the medium, and only Ok goes on. Folders skip that question.
void ItemController::SendItemTo(const ItemToSend& item, const QString& destination) {
    // An item of a record not at hand is known to lie in an archive by the archive on the disk.
    const std::string archive = !item.archivePath.empty()    ? item.archivePath
                                : SendToFindsFile(item.path) ? std::string()
                                                             : ArchiveFileHolding(item.path);
    if (!archive.empty()) {
        TellInsideArchive(item.path, archive, false, window_);
        return;
    }
    if (item.isFile && !SendToFindsFile(item.path) &&
        context_.prompt.Message(window_, MediumPrompt(item.recordName)) != QMessageBox::Ok) {
        return;
    }
    ShowCopyEnd(CopyOnWorker(item.path, destination));
}

CopyResult ItemController::CopyOnWorker(const std::string& source, const QString& destination) {
    // The dialog and its cancel connection are made once. Later copies reuse them and only reset
    // the flag.
    if (copyProgress_ == nullptr) {
        copyProgress_ = new CopyProgressDialog(window_);
        connect(copyProgress_, &CopyProgressDialog::CancelRequested, this,
                [this] { cancelCopy_ = true; });
    }
    cancelCopy_ = false;
    copyProgress_->Begin();
    CopyProgressDialog* progress = copyProgress_;

    // The pacer lets through only the path reports it marks as due, so not every file reaches the
    // dialog.
    ReportPacer pacer;
    CopyCallbacks callbacks;
    callbacks.copying = [&pacer, progress](const std::string& path) {
        if (pacer.Due()) {
            // The path is converted on the worker and copied into the posted call, so the call
            // does not depend on the worker's string.
            PostTo(progress, [progress, text = LocalText(path)] { progress->ShowPath(text); });
        }
    };
    // The worker waits for the answer, which the interface thread asks for.
    callbacks.replace = [this, progress](const std::string& target) {
        // If the question never ran, the answer stays Cancel.
        ReplaceAnswer answer = ReplaceAnswer::Cancel;
        RunAndWaitOn(progress, [&] { answer = AskReplace(LocalText(target)); });
        return answer;
    };
    CopyResult result;
    const std::string into = LocalBytes(destination);
    const Outcome ran =
        RunInBackground([&] { result = CopyInto(source, into, cancelCopy_, callbacks); });
    copyProgress_->hide();
    if (!ran.ok) {
        // If the worker itself failed, its message is returned with the Failed end and no kept
        // files.
        return {CopyEnd::Failed, ran.message, 0};
    }
    return result;
}

ReplaceAnswer ItemController::AskReplace(const QString& target) {
    // The question is owned by the progress dialog so it appears over it.
    const QMessageBox::StandardButton answer = context_.prompt.Message(
        copyProgress_,
        {QStringLiteral("Soubor „") + target +
             QStringLiteral("“ již existuje.\n\nPřejete si jej nahradit kopírovaným souborem?"),
         QStringLiteral("Nahradit soubor"), QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel});
    switch (answer) {
    case QMessageBox::Yes:
        return ReplaceAnswer::Yes;
    case QMessageBox::YesToAll:
        return ReplaceAnswer::YesToAll;
    case QMessageBox::No:
        return ReplaceAnswer::No;
    // Any other answer, such as closing the box, counts as Cancel.
    default:
        return ReplaceAnswer::Cancel;
    }
}

void ItemController::ShowCopyEnd(const CopyResult& result) {
    switch (result.end) {
    case CopyEnd::Copied:
        emit StatusChanged(QStringLiteral("Odesláno..."));
        return;
    case CopyEnd::SomeKept:
        // The count of files left in the target is appended; for example, 3 kept files gives
        // "…ponechané soubory v cíli: 3".
        emit StatusChanged(QStringLiteral("Odesláno, ponechané soubory v cíli: ") +
                           QString::number(result.kept));
        return;
    case CopyEnd::Cancelled:
        emit StatusChanged(QStringLiteral("Odesílání bylo zrušeno."));
        return;
    // A failure both sets the status and shows the worker's or the copy's message in a warning
    // box.
    case CopyEnd::Failed:
        emit StatusChanged(QStringLiteral("Odesílání se nezdařilo."));
        context_.prompt.Message(window_, {QString::fromStdString(result.message),
                                          QStringLiteral("Nelze kopírovat"), QMessageBox::Warning});
        return;
    }
}

void ItemController::PropertiesCommand() {
    // The key is taken from the tree selection in either view mode.
    const std::string key = browser_.SelectedNodeKey().toStdString();
    if (record_.tree.NodeCount() == 0 || key.empty()) {
        return;
    }
    const auto row = record_.items.FindItemRow(key);
    if (!row) {
        return;
    }
    // The root is the first child of ItemTree::kNone. The node count check above ensures that this
    // list is not read while the record is empty.
    const bool isRoot = *row == record_.tree.Children(ItemTree::kNone).front();
    ShowItemProperties(*row, record_.items[*row].image(), isRoot);
}

void ItemController::ShowItemProperties(std::size_t row, int iconIndex, bool isRoot) {
    // A null Form5_ means the window has not been made yet or has been destroyed, so it is created
    // again.
    if (Form5_.isNull()) {
        Form5_ = new Form5(window_);
    }
    const std::optional<std::size_t> archive = EnclosingArchive(record_, row);
    // Without a details reader, the window gets no details and hides every media line.
    Form5_->ShowItemProperties(record_.items[row], iconIndex, isRoot, fileTypes_,
                               archive ? ItemPathOnMedium(record_.items[*archive]) : std::string(),
                               details_ ? details_(row) : std::nullopt);
}

} // namespace kartotex
