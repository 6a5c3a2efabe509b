#pragma once
// The properties window: everything the record holds about one item, its icon, name, type,
// location, size and dates, the details of a photo, a video or a sound where the scan read them;
// for an MP3 song the button that opens the MP3 information window.
// Hidden, not destroyed, when closed; its labels keep the last values shown.

#include "core/filedetails/MediaDetails.h"
#include "core/filetypes/FileTypeTable.h"

#include <QDialog>

#include <optional>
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
    // `archivePath` is the archive the item lies in, empty when it lies on the medium itself;
    // `details` those the companion database keeps of it.
    void ShowItemProperties(const ItemView& item, int iconIndex, bool isRoot,
                            const FileTypeTable& fileTypes, const std::string& archivePath,
                            const std::optional<MediaDetails>& details);

  private:
    void Fill(const ItemView& item, int iconIndex, bool isRoot, const FileTypeTable& fileTypes,
              const std::string& archivePath);
    // Each line of the details shows only with a value.
    void FillDetails(const std::optional<MediaDetails>& details);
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
    QLabel* Label8_; // "Pořízeno:", and the lines below, shown only with a value
    QLabel* lblTaken_;
    QLabel* Label9_;
    QLabel* lblCamera_;
    QLabel* Label10_;
    QLabel* lblPixels_;
    QLabel* Label11_;
    QLabel* lblDuration_;
    QPushButton* cmdProperties_;
    Form7* Form7_;
};

} // namespace kartotex
