#pragma once
// The busy window of a scan: "Scanuji data", the folder being walked, and a Cancel button that
// asks the walk to stop.

#include "core/content/FingerprintFiles.h"
#include "core/scan/ScanFolder.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/BusyDialog.h"

#include <QPointer>

#include <atomic>

namespace kartotex {

class Form3 final : public BusyDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

  public:
    explicit Form3(QWidget* parent = nullptr);
};

// The busy window of a walk on a worker, as the scan and the update show it: made over `window`
// on first use, its Cancel sets the flag the walk reads.
class BusyWalk final {
  public:
    explicit BusyWalk(QWidget* window) : window_(window) {}
    ~BusyWalk();
    BusyWalk(const BusyWalk&) = delete;
    BusyWalk& operator=(const BusyWalk&) = delete;

    // Shows the busy window with the flag cleared, and returns the walk's report of each folder,
    // shown on it as often as the pacing allows.
    FolderCallback Begin();
    // The report of the files read for their fingerprints, shown on the busy window as the
    // bytes read, the speed and the time left; after Begin.
    std::function<void(const FingerprintProgress&)> Reading();
    // Hides it once the walk has ended.
    void End();

    // What the walk reads on its worker; set once the user cancelled.
    const std::atomic_bool* cancelFlag() const { return &cancel_; }
    bool cancelled() const { return cancel_; }

  private:
    QWidget* window_;
    QPointer<Form3> form3_;
    ReportPacer pacer_;
    std::atomic_bool cancel_{false};
};

} // namespace kartotex
