#pragma once
// Finds a text in the stored bytes of the data file with letter case ignored, without lowering
// the bytes first: the bytes are scanned for the text's two rarest characters at their distance,
// each in any of its cases (32 or 16 places at a time where the processor allows), and the whole
// text is compared only where both are met.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {

// How often each byte is met in a sample of the bytes searched.
using ByteCounts = std::array<std::uint64_t, 256>;

// Counts the bytes of the sample.
ByteCounts CountBytes(std::string_view sample);

class StoredNeedle final {
  public:
    // `lowered`: a text lowered in the code page (LowerCp1250 form), not empty. The characters
    // scanned for are those whose cases the sample holds the fewest of.
    StoredNeedle(std::string lowered, const ByteCounts& sample);

    // The position of the first place in `bytes` whose lowered bytes are the text; npos when
    // there is none.
    std::size_t FindIn(std::string_view bytes) const;

  private:
    // A character of the text scanned for, and the bytes that lower to it.
    struct Anchor {
        std::size_t index = 0;
        std::array<bool, 256> isCase{};
        std::array<char, 4> cases{}; // the same, when there are at most four
        std::size_t caseCount = 0;
        // When a byte is a case exactly if it becomes `folded` with the bits `foldBits` set (one
        // case, or two that differ in one bit, as most letters' do), one comparison tells.
        bool foldable = false;
        char foldBits = 0;
        char folded = 0;
    };

    void SetAnchor(Anchor& anchor, std::size_t index);
    // Whether the text starts at `start`.
    bool StartsAt(std::string_view bytes, std::size_t start) const;

    std::string lowered_;
    std::array<char, 256> lower_{};
    Anchor first_;  // the rarest character
    Anchor second_; // the next rarest, or the same when the text has one character
};

} // namespace kartotex
