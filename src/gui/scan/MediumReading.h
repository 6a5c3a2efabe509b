#pragma once
// A stored record's medium, mounted at a folder now, read on a worker under the busy window, as
// the commands that read files' contents and an update with fingerprints read it.

#include "core/app/Outcome.h"
#include "core/content/FingerprintFiles.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"
#include "gui/scan/Form3.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/OutcomeMessage.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kartotex {

class Prompt;

// The stored record and where its medium is mounted now.
struct StoredMedium {
    CataloguePaths paths;
    CdEntry entry;
    const Record& record;
    std::string place;
};

// A reading of the medium, which tells its outcome (FingerprintRecord, VerifyMedium).
template <typename Result>
using MediumReading = Result (*)(const CataloguePaths&, const CdEntry&, const Record&,
                                 const std::string&, const std::atomic_bool*,
                                 const std::function<void(const FingerprintProgress&)>&);

// What `read` found; none when it failed, which is told over `window`.
template <typename Result>
std::optional<Result> ReadMediumOnWorker(const StoredMedium& medium, MediumReading<Result> read,
                                         BusyWalk& busyWalk, Prompt& prompt, QWidget* window) {
    busyWalk.Begin();
    const auto reading = busyWalk.Reading();
    Result result;
    // The worker only reads the record shown; the busy window keeps every edit away.
    const Outcome ran = RunInBackground([&] {
        result = read(medium.paths, medium.entry, medium.record, medium.place,
                      busyWalk.cancelFlag(), reading);
    });
    busyWalk.End();
    const Outcome& outcome = ran.ok ? result.outcome : ran;
    if (!outcome.ok) {
        ShowOutcome(prompt, window, outcome);
        return std::nullopt;
    }
    return result;
}

} // namespace kartotex
