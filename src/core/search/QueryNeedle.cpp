#include "core/search/QueryNeedle.h"

#include "core/search/FindQuery.h"

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kartotex {
namespace {

#if defined(__SSE2__)
// The four cases of an anchor, each in every byte of a vector.
struct CaseVectors {
    __m128i cases[4];

    template <typename Anchor> explicit CaseVectors(const Anchor& anchor) {
        for (std::size_t i = 0; i < 4; ++i) {
            cases[i] = _mm_set1_epi8(anchor.cases[i]);
        }
    }

    // The places among the 16 bytes at `at` that hold one of the cases, as bits.
    unsigned Mask(const char* at) const {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i equal = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, cases[0]), _mm_cmpeq_epi8(block, cases[1])),
            _mm_or_si128(_mm_cmpeq_epi8(block, cases[2]), _mm_cmpeq_epi8(block, cases[3])));
        return static_cast<unsigned>(_mm_movemask_epi8(equal));
    }
};
#endif

} // namespace

ByteCounts CountBytes(std::string_view sample) {
    ByteCounts counts{};
    for (const char byte : sample) {
        ++counts[static_cast<unsigned char>(byte)];
    }
    return counts;
}

StoredNeedle::StoredNeedle(std::string lowered, const ByteCounts& sample)
    : lowered_(std::move(lowered)) {
    for (std::size_t byte = 0; byte < lower_.size(); ++byte) {
        const char original = static_cast<char>(byte);
        LowerCp1250({&original, 1}, &lower_[byte]);
    }
    // How often each lowered byte is met in any of its cases.
    ByteCounts lowerCounts{};
    for (std::size_t byte = 0; byte < sample.size(); ++byte) {
        lowerCounts[static_cast<unsigned char>(lower_[byte])] += sample[byte];
    }
    std::vector<std::size_t> byRarity(lowered_.size());
    for (std::size_t i = 0; i < byRarity.size(); ++i) {
        byRarity[i] = i;
    }
    std::stable_sort(byRarity.begin(), byRarity.end(), [&](std::size_t a, std::size_t b) {
        return lowerCounts[static_cast<unsigned char>(lowered_[a])] <
               lowerCounts[static_cast<unsigned char>(lowered_[b])];
    });
    SetAnchor(first_, byRarity.front());
    SetAnchor(second_, byRarity.size() > 1 ? byRarity[1] : byRarity.front());
}

void StoredNeedle::SetAnchor(Anchor& anchor, std::size_t index) {
    anchor.index = index;
    for (std::size_t byte = 0; byte < lower_.size(); ++byte) {
        if (lower_[byte] == lowered_[index]) {
            anchor.isCase[byte] = true;
            if (anchor.caseCount < anchor.cases.size()) {
                anchor.cases[anchor.caseCount] = static_cast<char>(byte);
            }
            ++anchor.caseCount;
        }
    }
    // Unused places repeat the first case, so every place can be compared.
    for (std::size_t i = anchor.caseCount; i < anchor.cases.size(); ++i) {
        anchor.cases[i] = anchor.cases[0];
    }
}

bool StoredNeedle::StartsAt(std::string_view bytes, std::size_t start) const {
    for (std::size_t i = 0; i < lowered_.size(); ++i) {
        if (lower_[static_cast<unsigned char>(bytes[start + i])] != lowered_[i]) {
            return false;
        }
    }
    return true;
}

std::size_t StoredNeedle::FindIn(std::string_view bytes) const {
    if (bytes.size() < lowered_.size()) {
        return std::string_view::npos;
    }
    const std::size_t last = bytes.size() - lowered_.size(); // the last place the text may start
    std::size_t start = 0;
#if defined(__SSE2__)
    const bool fewCases =
        first_.caseCount <= first_.cases.size() && second_.caseCount <= second_.cases.size();
    const CaseVectors first(first_);
    const CaseVectors second(second_);
    const char* firstAt = bytes.data() + first_.index;
    const char* secondAt = bytes.data() + second_.index;
    for (; fewCases && start + 16 <= last + 1; start += 16) {
        unsigned mask = first.Mask(firstAt + start) & second.Mask(secondAt + start);
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(mask));
            if (StartsAt(bytes, candidate)) {
                return candidate;
            }
        }
    }
#endif
    for (; start <= last; ++start) {
        if (first_.isCase[static_cast<unsigned char>(bytes[start + first_.index])] &&
            second_.isCase[static_cast<unsigned char>(bytes[start + second_.index])] &&
            StartsAt(bytes, start)) {
            return start;
        }
    }
    return std::string_view::npos;
}

} // namespace kartotex
