#pragma once
// The mounted volumes a scan can walk: real file systems only, removable media first, each shown
// as "<mount point> [<label>]".

#include "core/medium/MediumIdentity.h"

#include <QByteArray>
#include <QString>

#include <vector>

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

// What the volume mounted at `mountPoint` is: its label, UUID and capacity, as a scan reads them.
MediumIdentity VolumeIdentity(const QString& mountPoint);

// Whether a volume is still mounted at `mountPoint` (an unmounted medium leaves its folder).
bool IsStillMounted(const QString& mountPoint);

} // namespace kartotex
