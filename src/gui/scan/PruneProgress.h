#pragma once
// The progress window of the pruning of empty folders after a walk, fed by the walk's worker:
// shown at the first report and ended at the last, so that it stands over the busy window only
// while the pruning runs and not over what the busy window shows after it (the reading of the
// files' contents).

#include "core/scan/ScanRun.h"
#include "gui/shared/BackgroundWork.h"

namespace kartotex {

class Form8;

class PruneProgress final {
  public:
    explicit PruneProgress(Form8& progress) : progress_(progress) {}
    PruneProgress(const PruneProgress&) = delete;
    PruneProgress& operator=(const PruneProgress&) = delete;

    // The report the worker calls; each reaches the window as a queued call, in order.
    PruneProgressCallback Reporter();
    // Once the worker has ended: ends the window a stopped pruning left up.
    void End();

  private:
    Form8& progress_;
    ReportPacer pacer_;  // the worker's
    bool begun_ = false; // the worker's
    bool shown_ = false; // the interface thread's
};

} // namespace kartotex
