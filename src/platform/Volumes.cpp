/*
 * Lists and describes mounted volumes. IsRealFileSystem filters out virtual file systems by a deny
 * list. IsRemovableMount judges removability by the media folders or the kernel's removable flag.
 * OrderVolumes puts removable volumes first. MountedVolumes gathers the volumes from QStorageInfo,
 * drops virtual, invalid or unready ones, keeps one entry per mount point, and orders them.
 * VolumeText and VolumePlace give the display and scan forms of a mount point.
 */
#include "platform/Volumes.h"

#include "core/medium/MediumReader.h"
#include "platform/LocalPath.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace kartotex {

bool IsRealFileSystem(const QByteArray& type) {
    static const QByteArray kVirtual[] = {
        "autofs",          "binfmt_misc", "bpf",        "configfs",     "debugfs",    "devpts",
        "devtmpfs",        "efivarfs",    "fusectl",    "hugetlbfs",    "mqueue",     "nsfs",
        "overlay",         "proc",        "pstore",     "ramfs",        "rpc_pipefs", "securityfs",
        "selinuxfs",       "squashfs",    "sysfs",      "tmpfs",        "tracefs",    "nfsd",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse"};
    // Every type beginning with "cgroup" is rejected by prefix, and an empty type is never real.
    if (type.isEmpty() || type.startsWith("cgroup")) {
        return false;
    }
    // Only exact matches are rejected, so any file system type not in the list counts as real.
    return std::find(std::begin(kVirtual), std::end(kVirtual), type) == std::end(kVirtual);
}

bool IsRemovableMount(const QString& mountPoint, const QByteArray& device) {
    // Mounts under these folders count as removable without looking at the device.
    for (const char* mediaFolder : {"/media/", "/run/media/"}) {
        if (mountPoint.startsWith(QLatin1String(mediaFolder))) {
            return true;
        }
    }
    // A device that is not under /dev/, such as a network share, is never removable.
    if (!device.startsWith("/dev/")) {
        return false;
    }
    // A partition's block folder lies inside its disk's, which says whether it is removable.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") +
                                    QFileInfo(QString::fromLocal8Bit(device)).fileName())
                              .canonicalFilePath();
    // The path is empty when the kernel has no block entry of that name.
    if (block.isEmpty()) {
        return false;
    }
    // The folder is checked first and then its parent, and the first readable flag decides. For
    // /dev/sdb1 the partition folder has no flag, so the parent disk's flag answers.
    for (const QString& folder : {block, QFileInfo(block).path()}) {
        QFile removable(folder + QStringLiteral("/removable"));
        if (removable.open(QIODevice::ReadOnly)) {
            return removable.readAll().trimmed() == "1";
        }
    }
    return false;
}

void OrderVolumes(std::vector<Volume>& volumes) {
    std::stable_sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
        // Removable volumes come first; stable_sort keeps equal entries in their listed order.
        if (a.removable != b.removable) {
            return a.removable;
        }
        // Mount points compare by UTF-16 code units, not by the Czech collation.
        return a.mountPoint < b.mountPoint;
    });
}

QString VolumeText(const Volume& volume) {
    if (volume.label.isEmpty()) {
        return volume.mountPoint;
    }
    // For example, "/media/usb [DATA]".
    return volume.mountPoint + QStringLiteral(" [") + volume.label + QLatin1Char(']');
}

QString VolumePlace(const QString& mountPoint) {
    // "/" already ends with a slash and is returned as is.
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady() || !IsRealFileSystem(info.fileSystemType())) {
            continue;
        }
        const QString mountPoint = info.rootPath();
        const auto sameMount = [&](const Volume& v) { return v.mountPoint == mountPoint; };
        if (std::any_of(volumes.begin(), volumes.end(), sameMount)) {
            continue; // bind mounts of one volume show once
        }
        // The name is the volume's label, which QStorageInfo may leave empty; VolumeText then
        // shows just the mount point.
        volumes.push_back({mountPoint, info.name(), IsRemovableMount(mountPoint, info.device())});
    }
    OrderVolumes(volumes);
    return volumes;
}

QString VolumeOfFolder(const QString& folder) {
    // Gives the root of the mount that holds the folder.
    return QStorageInfo(folder).rootPath();
}

bool IsStillMounted(const QString& mountPoint) {
    const QStorageInfo info(mountPoint);
    // The root must equal the point itself; otherwise the path is now a plain folder on the volume
    // beneath it.
    return info.isValid() && info.isReady() && info.rootPath() == mountPoint;
}

MediumIdentity VolumeIdentity(const QString& mountPoint) {
    return ReadMediumIdentity(LocalPath(mountPoint), 0);
}

} // namespace kartotex
