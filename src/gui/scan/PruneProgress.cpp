/*
 * Turns the worker's pruning reports into calls queued on the progress window: the first report
 * begins the window, later reports that the pacer lets through set the percent, and a report of
 * 100 or more ends it. End also ends the window from the interface thread after a stopped run.
 */
#include "gui/scan/PruneProgress.h"

#include "core/app/Messages.h"
#include "gui/shared/Form8.h"

namespace kartotex {

PruneProgressCallback PruneProgress::Reporter() {
    return [this](double percent) {
        const bool last = percent >= 100;
        if (!begun_) {
            begun_ = true;
            pacer_.Due(); // the first report: later ones are paced from here
            PostTo(&progress_, [this] {
                shown_ = true;
                progress_.Begin(QString::fromUtf8(messages::kPruning));
            });
        } else if (pacer_.Due(last)) {
            PostTo(&progress_,
                   [this, percent] { progress_.SetProgress(static_cast<int>(percent)); });
        }
        if (last) {
            PostTo(&progress_, [this] { End(); });
        }
    };
}

void PruneProgress::End() {
    if (shown_) {
        shown_ = false;
        progress_.End();
    }
}

} // namespace kartotex
