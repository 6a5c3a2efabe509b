#include "core/search/QueryNeedle.h"

#include "core/search/FindQuery.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kartotex {
namespace {

char LowerByte(char byte) {
    char lowered = 0;
    LowerCp1250({&byte, 1}, &lowered);
    return lowered;
}

} // namespace

std::size_t StoredNeedle::FindCase(std::string_view bytes, std::size_t from) const {
    const char* data = bytes.data();
    std::size_t at = from;
#if defined(__SSE2__)
    const std::array<char, 4>& cases = cases_;
    const std::size_t count = caseCount_;
    const __m128i first = _mm_set1_epi8(cases[0]);
    const __m128i second = _mm_set1_epi8(cases[count > 1 ? 1 : 0]);
    const __m128i third = _mm_set1_epi8(cases[count > 2 ? 2 : 0]);
    const __m128i fourth = _mm_set1_epi8(cases[count > 3 ? 3 : 0]);
    for (; count <= cases.size() && at + 16 <= bytes.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i equal =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)),
                         _mm_or_si128(_mm_cmpeq_epi8(block, third), _mm_cmpeq_epi8(block, fourth)));
        const int mask = _mm_movemask_epi8(equal);
        if (mask != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; at < bytes.size(); ++at) {
        if (isCase_[static_cast<unsigned char>(data[at])]) {
            return at;
        }
    }
    return std::string_view::npos;
}

ByteCounts CountBytes(std::string_view sample) {
    ByteCounts counts{};
    for (const char byte : sample) {
        ++counts[static_cast<unsigned char>(byte)];
    }
    return counts;
}

StoredNeedle::StoredNeedle(std::string lowered, const ByteCounts& sample)
    : lowered_(std::move(lowered)) {
    // How often each lowered byte is met in any of its cases.
    ByteCounts lowerCounts{};
    for (std::size_t byte = 0; byte < sample.size(); ++byte) {
        lowerCounts[static_cast<unsigned char>(LowerByte(static_cast<char>(byte)))] += sample[byte];
    }
    const auto count = [&](std::size_t i) {
        return lowerCounts[static_cast<unsigned char>(lowered_[i])];
    };
    for (std::size_t i = 1; i < lowered_.size(); ++i) {
        if (count(i) < count(anchor_)) {
            anchor_ = i;
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        if (LowerByte(static_cast<char>(byte)) == lowered_[anchor_]) {
            isCase_[static_cast<std::size_t>(byte)] = true;
            if (caseCount_ < cases_.size()) {
                cases_[caseCount_] = static_cast<char>(byte);
            }
            ++caseCount_;
        }
    }
}

std::size_t StoredNeedle::FindIn(std::string_view bytes) const {
    if (bytes.size() < lowered_.size()) {
        return std::string_view::npos;
    }
    const std::size_t last = bytes.size() - lowered_.size();
    for (std::size_t from = anchor_;;) {
        const std::size_t met = FindCase(bytes.substr(0, last + anchor_ + 1), from);
        if (met == std::string_view::npos) {
            return std::string_view::npos;
        }
        const std::size_t start = met - anchor_;
        bool same = true;
        for (std::size_t i = 0; i < lowered_.size() && same; ++i) {
            same = LowerByte(bytes[start + i]) == lowered_[i];
        }
        if (same) {
            return start;
        }
        from = met + 1;
    }
}

} // namespace kartotex
