#pragma once
// The properties window: everything the record holds about one item, its icon, name, type,
// location, size and dates; for an MP3 song the button that opens the MP3 information window.
// Hidden, not destroyed, when closed; its labels keep the last values shown.

#include "core/filetypes/FileTypeTable.h"

#include <QDialog>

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
    // modally. `iconIndex` is the picture the item is shown with; `isRoot` marks the record root.
    void ShowItemProperties(const ItemView& item, int iconIndex, bool isRoot,
                            const FileTypeTable& fileTypes);

  private:
    void Fill(const ItemView& item, int iconIndex, bool isRoot, const FileTypeTable& fileTypes);
    void CloseBoth();

    QLabel* imgIcon_;
    QLabel* lblFileName_;
    QLabel* lblType_;
    QLabel* lblPath_;
    QLabel* lblSize_;
    QLabel* lblCreate_;
    QLabel* lblChange_;
    QLabel* lblOpen_;
    QPushButton* cmdProperties_;
    Form7* Form7_;
};

} // namespace kartotex
