/*
 * Refills a scan window's drive combo with one entry per volume, keeping each volume's mount point
 * as the entry's data.
 */
#include "gui/scan/DriveList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStyle>

namespace kartotex {

void FillDriveList(QComboBox* driveList, const std::vector<Volume>& volumes) {
    // Keeps the clear and each added entry from reaching listeners as a change of selection.
    const QSignalBlocker quiet(driveList);
    driveList->clear();
    QStyle* style = QApplication::style();
    const QString current = VolumeOfFolder(QDir::currentPath());
    int initial = 0;
    for (const Volume& volume : volumes) {
        const QIcon icon =
            style->standardIcon(volume.removable ? QStyle::SP_DriveCDIcon : QStyle::SP_DriveHDIcon);
        if (volume.mountPoint == current) {
            // The count before addItem is the index this entry is about to take; a later match
            // would overwrite an earlier one.
            initial = driveList->count();
        }
        driveList->addItem(icon, VolumeText(volume), volume.mountPoint);
    }
    // With no volumes nothing is selected (-1), rather than asking for index 0 of an empty list.
    driveList->setCurrentIndex(driveList->count() > 0 ? initial : -1);
}

} // namespace kartotex
