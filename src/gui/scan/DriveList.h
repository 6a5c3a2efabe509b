#pragma once
// The drive list of the scan windows.

class QComboBox;

namespace kartotex {

// Fills a drive list with the mounted volumes (each entry's data is its mount point) and selects
// the volume of the current folder, else the first entry.
void FillDriveList(QComboBox* driveList);

} // namespace kartotex
