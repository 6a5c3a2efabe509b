#pragma once
// The drive list of the scan windows.

#include "platform/Volumes.h"

#include <vector>

class QComboBox;

namespace kartotex {

// Fills a drive list with the volumes (each entry's data is its mount point) and selects the
// volume of the current folder, else the first entry.
void FillDriveList(QComboBox* driveList, const std::vector<Volume>& volumes);

} // namespace kartotex
