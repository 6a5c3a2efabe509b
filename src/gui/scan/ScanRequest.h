#pragma once
// The choices of one scan, as the new-record dialog or the wizard makes them from its own
// controls: where to scan, the filter and switches, the record's name and whether the record is
// stored as soon as the scan completes.

#include "core/scan/ScanRun.h"

#include <QString>

namespace kartotex {

struct ScanRequest {
    QString place;       // a folder, or a volume's mount point followed by "/"
    QString volumeRoot;  // the chosen volume's mount point; empty for a folder scan
    ScanOptions options; // options.name also names the record when it is saved
    bool saveAfterScan = false;
};

// A scan of the whole volume mounted at `mountPoint`; without a volume chosen, of no place.
ScanRequest VolumeScan(const QString& mountPoint);
// A scan of `folder` as the user typed or chose it.
ScanRequest FolderScan(const QString& folder);

} // namespace kartotex
