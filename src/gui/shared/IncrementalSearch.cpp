/*
 * One step of type-ahead, resumed from the last hit and starting over when text shrinks.
 */
#include "gui/shared/IncrementalSearch.h"

#include "core/base/TextRules.h"
#include "core/search/FindQuery.h"

namespace kartotex {

std::optional<std::size_t> IncrementalSearch::Step(const QString& text, std::size_t entryCount,
                                                   const EntryText& textOf) {
    if (entryCount == 0) {
        return std::nullopt;
    }
    // Fewer characters than the last step: the search starts over from the first entry.
    if (text.size() < LastTextLength_) {
        SearchStart_ = 1;
    }
    LastTextLength_ = text.size();
    const std::string lowered = LowerCase(text.toStdString());
    // The 1-based start stored after a hit at entry 4 is 5, so this loop resumes at entry 4 and
    // tests it again first.
    for (std::size_t entry = SearchStart_ - 1; entry < entryCount; ++entry) {
        if (FieldMatches(LowerCase(textOf(entry)), lowered, false)) {
            SearchStart_ = entry + 1;
            return entry;
        }
    }
    // No hit: the next step starts over, and entry 0 is selected.
    SearchStart_ = 1;
    return 0;
}

} // namespace kartotex
