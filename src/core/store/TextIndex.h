#pragma once
// Numbers found by their texts, where the owner keeps the texts: an open-addressing table of
// the numbers with a part of each text's hash. It holds no pointer and allocates nothing per
// entry, so a copy is a whole index and a record of many folders is built and released fast.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kartotex {

class TextIndex final {
  public:
    // The number whose text equals `text`; `textOf(number)` gives a number's text.
    template <typename TextOf>
    std::optional<std::uint32_t> Find(std::string_view text, const TextOf& textOf) const {
        if (slots_.empty()) {
            return std::nullopt;
        }
        const std::uint32_t hash = HashOf(text);
        for (std::size_t slot = hash & Mask();; slot = (slot + 1) & Mask()) {
            const std::uint64_t entry = slots_[slot];
            if (entry == kEmpty) {
                return std::nullopt;
            }
            const auto number = static_cast<std::uint32_t>(entry) - 1;
            if (entry >> 32 == hash && textOf(number) == text) {
                return number;
            }
        }
    }

    // Adds `number` for `text`, which no number of the index has.
    void Add(std::string_view text, std::uint32_t number) {
        if (2 * (count_ + 1) > slots_.size()) {
            Grow();
        }
        Place(std::uint64_t{HashOf(text)} << 32 | (std::uint64_t{number} + 1));
        ++count_;
    }

  private:
    static constexpr std::uint64_t kEmpty = 0; // a slot holds hash << 32 | (number + 1)

    static std::uint32_t HashOf(std::string_view text) {
        const std::size_t hash = std::hash<std::string_view>()(text);
        return static_cast<std::uint32_t>(hash ^ hash >> 32);
    }
    std::size_t Mask() const { return slots_.size() - 1; }

    void Place(std::uint64_t entry) {
        std::size_t slot = static_cast<std::size_t>(entry >> 32) & Mask();
        while (slots_[slot] != kEmpty) {
            slot = (slot + 1) & Mask();
        }
        slots_[slot] = entry;
    }

    // Twice the slots (at least 16), every entry placed anew by the hash it keeps.
    void Grow() {
        std::vector<std::uint64_t> old(slots_.empty() ? 16 : 2 * slots_.size(), kEmpty);
        old.swap(slots_);
        for (const std::uint64_t entry : old) {
            if (entry != kEmpty) {
                Place(entry);
            }
        }
    }

    std::vector<std::uint64_t> slots_; // a power of two of them, at most half in use
    std::size_t count_ = 0;
};

} // namespace kartotex
