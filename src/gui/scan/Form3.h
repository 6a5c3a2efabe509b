#pragma once
// The busy window of a scan: "Scanuji data", the folder being walked, and a Cancel button that
// asks the walk to stop.

#include "core/scan/ScanFolder.h"
#include "gui/shared/BusyDialog.h"

namespace kartotex {

class Form3 final : public BusyDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

  public:
    explicit Form3(QWidget* parent = nullptr);
};

class ReportPacer;

// The walk's report of each folder, for a worker: shown on `busy` as often as `pacer` allows.
FolderCallback ShowWalkedFolders(Form3* busy, ReportPacer& pacer);

} // namespace kartotex
