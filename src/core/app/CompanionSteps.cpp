#include "core/app/CompanionSteps.h"

#include "core/app/Messages.h"

#include <algorithm>

namespace kartotex {

Outcome ChangeWithExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                         const std::vector<ExtrasChange>& changes,
                         const std::function<Outcome()>& change) {
    // What an interrupted change left pending is settled first, against the catalogue it left,
    // even when this change brings no extras.
    CompanionChange companion(lock, paths);
    const CompanionWrite pending = companion.WritePending(changes);
    Outcome outcome = change();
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
