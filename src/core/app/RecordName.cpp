/*
 * Decides whether a name may be given to a record, checking in a fixed order: empty, line break,
 * the CP1250 code page, then a clash with a listed entry. The first rule that fails supplies the
 * message.
 */
#include "core/app/RecordName.h"

#include "core/app/Messages.h"
#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"

namespace kartotex {

NameCheck CheckRecordName(std::string_view name, const std::vector<CdEntry>& entries,
                          std::optional<std::size_t> renamed) {
    if (name.empty()) {
        return {NameVerdict::Refused, messages::kNameEmpty};
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return {NameVerdict::Refused, messages::kNameHasLineBreak};
    }
    if (!Cp1250HoldsExactly(name)) {
        return {NameVerdict::Refused, messages::kNameNotStorable};
    }
    // `renamed` must index `entries`. The entry's own name is reported as the same name before the
    // general clash check, which would otherwise find the entry itself.
    if (renamed && EqualsIgnoringCase(name, entries[*renamed].name)) {
        return {NameVerdict::InUse, messages::kRenameSameName};
    }
    if (FindCdEntry(entries, name) < entries.size()) {
        return {NameVerdict::InUse, renamed ? messages::kRenameNameInUse : messages::kNameInUse};
    }
    // A default NameCheck means Free, with an empty message.
    return {};
}

} // namespace kartotex
