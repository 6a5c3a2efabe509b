/*
 * Builds scan requests. A volume scan keeps the mount point for the mount test and walks
 * VolumePlace of it; a folder scan walks the folder as given.
 */
#include "gui/scan/ScanRequest.h"

#include "platform/Volumes.h"

namespace kartotex {

ScanRequest VolumeScan(const QString& mountPoint) {
    ScanRequest request;
    request.volumeRoot = mountPoint;
    if (!mountPoint.isEmpty()) {
        request.place = VolumePlace(mountPoint);
    }
    return request;
}

ScanRequest FolderScan(const QString& folder) {
    ScanRequest request;
    request.place = folder;
    return request;
}

} // namespace kartotex
