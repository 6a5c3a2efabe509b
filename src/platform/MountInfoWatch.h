#pragma once
// The volume watch of the program: the kernel marks /proc/self/mountinfo exceptional (POLLPRI)
// whenever the mount table changes; the table is then read again and every volume of a real file
// system that was not mounted before is told. udisks2 is not asked: its signals need D-Bus and a
// running daemon, while the mount table is always there and is where udisks2's mounts land too.

#include "core/base/FileBytes.h"
#include "platform/VolumeWatch.h"

#include <QStringList>

#include <set>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace kartotex {

// The mount points of real file systems in `after` that `before` did not have (a volume mounted
// again on a point that held another device counts as new), in the order of `after`.
QStringList NewMountPoints(std::string_view before, std::string_view after);

class MountInfoWatch final : public VolumeWatch {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MountInfoWatch)

  public:
    explicit MountInfoWatch(QObject* parent = nullptr);
    ~MountInfoWatch() override;

  private:
    void MountTableChanged();

    FileDescriptor mountInfo_;
    QSocketNotifier* notifier_ = nullptr;
    std::string lastTable_;
};

} // namespace kartotex
