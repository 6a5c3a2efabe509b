#pragma once
// Rows of a table found by a 64-bit hash of their key, for lookups over millions of rows: one
// flat array probed in a line, no node or key copy per row. Several rows may share a hash (or a
// key); a lookup walks them in the order they were added and the caller tells which one fits.

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace kartotex {

class HashedRows final {
  public:
    // Room for `count` rows at most.
    explicit HashedRows(std::size_t count)
        : shift_(64 - std::bit_width(std::bit_ceil(count + count / 2 + 2) - 1)),
          slots_(std::size_t{1} << (64 - shift_)) {}

    void Add(std::uint64_t hash, std::uint32_t row) {
        const std::uint64_t mixed = Mixed(hash);
        std::size_t at = mixed >> shift_;
        while (slots_[at].row != kEmpty) {
            at = (at + 1) & (slots_.size() - 1);
        }
        slots_[at] = {static_cast<std::uint32_t>(mixed), row};
    }

    // The first row added with that hash for which `fits(row)` holds.
    template <typename Fits>
    std::optional<std::uint32_t> Find(std::uint64_t hash, const Fits& fits) const {
        const std::uint64_t mixed = Mixed(hash);
        const auto tag = static_cast<std::uint32_t>(mixed);
        for (std::size_t at = mixed >> shift_; slots_[at].row != kEmpty;
             at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].tag == tag && fits(slots_[at].row)) {
                return slots_[at].row;
            }
        }
        return std::nullopt;
    }

  private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    struct Slot {
        std::uint32_t tag = 0; // the low half of the mixed hash: most other rows fail on it
        std::uint32_t row = kEmpty;
    };

    // The high bits pick the slot, so they must depend on every bit of the hash.
    static std::uint64_t Mixed(std::uint64_t hash) {
        hash ^= hash >> 31;
        hash *= 0x7fb5d329728ea185ULL;
        hash ^= hash >> 27;
        hash *= 0x81dadef4bc2dd44dULL;
        return hash ^ (hash >> 33);
    }

    unsigned shift_;
    std::vector<Slot> slots_;
};

} // namespace kartotex
