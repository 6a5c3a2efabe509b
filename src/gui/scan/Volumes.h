#pragma once
// The drive list of the scan windows: the mounted volumes that hold real file systems, removable
// media first, each shown as "<mount point> [<label>]".

#include <QByteArray>
#include <QString>

#include <vector>

class QComboBox;

namespace kartotex {

struct Volume {
    QString mountPoint; // as the system reports it: "/" or without a trailing "/"
    QString label;      // empty when the volume has none
    bool removable = false;
};

// False for the kernel's and the session's own file systems (proc, sysfs, tmpfs, overlay...).
bool IsRealFileSystem(const QByteArray& type);

// A volume mounted where the desktop mounts media, or on a device the kernel calls removable.
bool IsRemovableMount(const QString& mountPoint, const QByteArray& device);

// Removable media first, each group by mount point.
void OrderVolumes(std::vector<Volume>& volumes);

QString VolumeText(const Volume& volume);

// The mount point followed by "/": the place a drive scan walks.
QString VolumePlace(const QString& mountPoint);

std::vector<Volume> MountedVolumes();

// The mount point of the volume that holds `folder`.
QString VolumeOfFolder(const QString& folder);

// Whether a volume is still mounted at `mountPoint` (an unmounted medium leaves its folder).
bool IsStillMounted(const QString& mountPoint);

// Fills a drive list with the mounted volumes (each entry's data is its mount point) and selects
// the volume of the current folder, else the first entry.
void FillDriveList(QComboBox* driveList);

} // namespace kartotex
