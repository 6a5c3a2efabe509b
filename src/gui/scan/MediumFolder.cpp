/*
 * Picks the first place that is a folder now: the scanned place, then the medium's mount point.
 */
#include "gui/scan/MediumFolder.h"

#include "core/browse/ItemPath.h"

#include <QFileInfo>
#include <QStringList>

namespace kartotex {

QString MediumFolder(const Record& record, const std::optional<RecordExtras>& extras) {
    // Needs record.items to hold at least one item; the first item's path is tried first.
    QStringList candidates{QString::fromStdString(ItemPathOnMedium(record.items[0]))};
    if (extras) {
        candidates.append(QString::fromStdString(extras->medium.mountPoint));
    }
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QString();
}

} // namespace kartotex
