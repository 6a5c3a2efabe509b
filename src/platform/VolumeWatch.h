#pragma once
// Tells the window that a volume was mounted, so it can offer what to do with the medium. The
// program watches the mount table (MountInfoWatch); tests feed events through a watch of their
// own.

#include <QObject>
#include <QString>

namespace kartotex {

class VolumeWatch : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumeWatch)

  public:
    using QObject::QObject;
    ~VolumeWatch() override;

  signals:
    // A volume of a real file system is now mounted at `mountPoint`.
    void VolumeMounted(const QString& mountPoint);
};

} // namespace kartotex
