#pragma once
// The search step of the fields that jump to the first entry of a list holding what is typed
// (the quick search box over the main list, the index window's search field). Typing on goes on
// from the current hit, which is tested again first; a shorter text starts again from the first
// entry; a text that no entry holds selects the first entry. Letter case is ignored, and an
// empty entry holds no text.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace kartotex {

class IncrementalSearch final {
  public:
    // The text of the entry at a position (UTF-8), in the list's current order; the view needs
    // to stay valid only until the next call.
    using EntryText = std::function<std::string_view(std::size_t position)>;

    // One step for the text now in the field (UTF-8): the position to select, or none when the
    // list has no entry.
    std::optional<std::size_t> Step(std::string_view text, std::size_t entryCount,
                                    const EntryText& entryText);
    // The next step starts at the first entry, whatever the text (another column is searched).
    void StartAtFirst() { searchStart_ = 0; }

  private:
    std::size_t searchStart_ = 0;    // the position the next step starts at
    std::size_t lastTextLength_ = 0; // in characters
};

} // namespace kartotex
