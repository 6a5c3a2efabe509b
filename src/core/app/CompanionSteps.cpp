#include "core/app/CompanionSteps.h"

#include "core/app/Messages.h"

#include <algorithm>
#include <future>
#include <optional>

namespace kartotex {

Outcome ChangeWithExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                         const std::vector<ExtrasChange>& changes,
                         const std::function<Outcome(const BeforeCommit&)>& change) {
    // What an interrupted change left pending is settled first, against the catalogue it left,
    // even when this change brings no extras. The flush of the pending rows and those of the
    // catalogue's copies overlap; the change takes effect only once the rows are on the disk.
    // Should the change end on an exception, the future waits for the thread as it goes away.
    CompanionChange companion(lock, paths);
    std::future<CompanionWrite> writing =
        std::async(std::launch::async, [&] { return companion.WritePending(changes); });
    std::optional<CompanionWrite> written;
    const BeforeCommit awaitPending = [&] {
        if (!written) {
            written = writing.get();
        }
    };
    Outcome outcome = change(awaitPending);
    awaitPending();
    const CompanionWrite pending = *written;
    const CompanionWrite settled = companion.Settle();
    if (outcome.ok && (pending.failed || settled.failed)) {
        outcome.message += outcome.message.empty() ? "" : "\n\n";
        outcome.message += messages::kExtrasNotWritten;
        outcome.severity = std::max(outcome.severity, Severity::Warning);
    }
    return outcome;
}

std::optional<CdEntry> EntryToChange(const CataloguePaths& paths, const std::string& name) {
    CdListReadResult list = ReadCurrentCdList(paths);
    const std::optional<std::size_t> found = FindEntryToChange(list.entries, name);
    return found ? std::optional(std::move(list.entries[*found])) : std::nullopt;
}

const char* CompanionProblem(CompanionState state) {
    switch (state) {
    case CompanionState::Damaged:
        return messages::kCompanionDamaged;
    case CompanionState::ReadOnly:
        return messages::kCompanionReadOnly;
    case CompanionState::Locked:
        return messages::kCompanionLocked;
    case CompanionState::Unreadable:
        return messages::kCompanionUnreadable;
    case CompanionState::Missing:
    case CompanionState::Sound:
        break;
    }
    return nullptr;
}

} // namespace kartotex
