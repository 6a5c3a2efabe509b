#pragma once
// Finds a text in the stored bytes of the data file with letter case ignored, without lowering
// the bytes first: the bytes are scanned for the text's rarest character, in each of its cases
// (16 bytes at a time where the processor allows), and the text is compared only where one is
// met.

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
    // `lowered`: a text lowered in the code page (LowerCp1250 form), not empty. Its character
    // scanned for is the one whose cases the sample holds the fewest of.
    StoredNeedle(std::string lowered, const ByteCounts& sample);

    // The position of the first place in `bytes` whose lowered bytes are the text; npos when
    // there is none.
    std::size_t FindIn(std::string_view bytes) const;

  private:
    // The first byte of `bytes` from `from` on that lowers to the anchor; npos when none does.
    std::size_t FindCase(std::string_view bytes, std::size_t from) const;

    std::string lowered_;
    std::size_t anchor_ = 0;         // the character scanned for, in lowered_
    std::array<bool, 256> isCase_{}; // the bytes that lower to it
    std::array<char, 4> cases_{};    // the same, when there are at most four
    std::size_t caseCount_ = 0;
};

} // namespace kartotex
