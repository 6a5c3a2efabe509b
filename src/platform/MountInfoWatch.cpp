/*
 * Watches the mount table. The constructor opens /proc/self/mountinfo and reads it once as the
 * baseline. It then watches the descriptor for exception events, which the kernel raises when
 * mounts change. On each event MountTableChanged reads the table again and diffs it against the
 * baseline with NewMountPoints. It makes the new table the baseline and emits VolumeMounted for
 * each added real mount. Unmounts emit nothing. If the file cannot be opened, no notifier exists
 * and no signal is ever sent.
 */
#include "platform/MountInfoWatch.h"

#include "core/base/Files.h"
#include "core/medium/MountTable.h"
#include "platform/LocalPath.h"
#include "platform/Volumes.h"

#include <QSocketNotifier>

#include <fcntl.h>

#include <utility>

namespace kartotex {
namespace {

const char* const kMountInfo = "/proc/self/mountinfo";

// The mounts of real file systems, each as its mount point and device.
std::vector<std::pair<std::string, std::string>> RealMounts(std::string_view table) {
    std::vector<std::pair<std::string, std::string>> mounts;
    // Splits the table into lines; a last line without a newline is still read, because find
    // returns npos.
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        // Lines that ParseMountInfoLine rejects are skipped.
        const std::optional<Mount> mount = ParseMountInfoLine(table.substr(0, end));
        if (mount && IsRealFileSystem(QByteArray::fromStdString(mount->fileSystem))) {
            mounts.emplace_back(mount->mountPoint, mount->device);
        }
        table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    }
    return mounts;
}

std::string ReadMountTable() {
    return ReadWholeFile(kMountInfo).bytes;
}

} // namespace

QStringList NewMountPoints(std::string_view before, std::string_view after) {
    const auto mountedBefore = RealMounts(before);
    // A mount is known only if both its point and its device match, so a different device on the
    // same point counts as new.
    const std::set<std::pair<std::string, std::string>> known(mountedBefore.begin(),
                                                              mountedBefore.end());
    QStringList added;
    for (const auto& mount : RealMounts(after)) {
        if (!known.contains(mount)) {
            added.append(LocalText(mount.first));
        }
    }
    return added;
}

MountInfoWatch::MountInfoWatch(QObject* parent)
    : VolumeWatch(parent), mountInfo_(::open(kMountInfo, O_RDONLY | O_CLOEXEC)),
      lastTable_(ReadMountTable()) {
    if (!mountInfo_.valid()) {
        return; // no mount table to watch: no volume is ever told
    }
    notifier_ = new QSocketNotifier(mountInfo_.get(), QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MountInfoWatch::MountTableChanged);
}

MountInfoWatch::~MountInfoWatch() {
    delete notifier_; // before the descriptor it watches is closed
}

void MountInfoWatch::MountTableChanged() {
    std::string table = ReadMountTable();
    const QStringList added = NewMountPoints(lastTable_, table);
    // The baseline is replaced before any signal, so each mount is reported once.
    lastTable_ = std::move(table);
    for (const QString& mountPoint : added) {
        emit VolumeMounted(mountPoint);
    }
}

} // namespace kartotex
