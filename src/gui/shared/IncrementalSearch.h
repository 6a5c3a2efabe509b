#pragma once
// The type-ahead search of the index window and of the quick search box: each change of the
// typed text selects the first entry, from where the previous step stopped, whose text holds the
// typed text, letter case ignored. Typing on tests the current hit again first; deleting
// characters starts again from the first entry.

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kartotex {

class IncrementalSearch final {
  public:
    // The UTF-8 text of an entry (0-based) in the list's current order.
    using EntryText = std::function<std::string(std::size_t entry)>;

    // One step for the text now typed. Returns the entry (0-based) to select and scroll into
    // view: the first hit, or the first entry when there is none; nothing for an empty list.
    std::optional<std::size_t> Step(const QString& text, std::size_t entryCount,
                                    const EntryText& textOf);
    // The next step starts at the first entry.
    void Restart() { SearchStart_ = 1; }

  private:
    std::size_t SearchStart_ = 1; // 1-based
    qsizetype LastTextLength_ = 0;
};

} // namespace kartotex
