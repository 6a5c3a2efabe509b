#pragma once
// The properties window: everything the record holds about one item, its icon, name, type,
// location, size and dates; for an MP3 song the button that opens the MP3 information window.
// Hidden, not destroyed, when closed; its labels keep the last values shown.

#include "core/filetypes/FileTypeTable.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace kartotex {

class ItemView;
class Form7;

class Form5 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form5)

  public:
    explicit Form5(QWidget* parent = nullptr);

    // Fills the window (and the MP3 information window for a song) for the item and shows it
    // modally. `iconIndex` is the picture the item is shown with; `isRoot` marks the record root;
    // `archivePath` is the archive the item lies in, empty when it lies on the medium itself.
    void ShowItemProperties(const ItemView& item, int iconIndex, bool isRoot,
                            const FileTypeTable& fileTypes, const std::string& archivePath);

  private:
    void Fill(const ItemView& item, int iconIndex, bool isRoot, const FileTypeTable& fileTypes,
              const std::string& archivePath);
    void CloseBoth();

    QLabel* imgIcon_;
    QLabel* lblFileName_;
    QLabel* lblType_;
    QLabel* lblPath_;
    QLabel* lblSize_;
    QLabel* lblCreate_;
    QLabel* lblChange_;
    QLabel* lblOpen_;
    QLabel* Label7_; // "Archiv:", shown for an item inside an archive
    QLabel* lblArchive_;
    QPushButton* cmdProperties_;
    Form7* Form7_;
};

} // namespace kartotex
