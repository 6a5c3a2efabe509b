/*
 * Finds a lowered text in single-byte text, with letter case ignored as LowerCp1250 folds it. The
 * constructor fills a table that lowers any byte, then picks as two anchors the positions of the
 * text whose bytes are rarest in a sample. FindIn looks for starts where both anchors are met,
 * testing 16 or 32 starts at once on x86-64. Each candidate is confirmed by StartsAt, and a byte
 * loop covers the starts that are left over.
 */
#include "core/search/QueryNeedle.h"

#include "core/search/FindQuery.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kartotex {
namespace {

#if defined(__x86_64__)
// An anchor's test of 16 bytes at a time (SSE2, which every x86-64 processor has).
struct Test16 {
    static constexpr std::size_t kWidth = 16;
    // `bits` and `folded` serve the single-compare test, and `cases` serves the test of up to four
    // values.
    bool foldable;
    __m128i bits;
    __m128i folded;
    __m128i cases[4];

    template <typename Anchor> explicit Test16(const Anchor& anchor) : foldable(anchor.foldable) {
        bits = _mm_set1_epi8(anchor.foldBits);
        folded = _mm_set1_epi8(anchor.folded);
        for (std::size_t i = 0; i < 4; ++i) {
            cases[i] = _mm_set1_epi8(anchor.cases[i]);
        }
    }

    // The places among the 16 bytes at `at` that hold one of the cases, as bits.
    unsigned Mask(const char* at) const {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // With one case, or two differing in one bit, OR-ing that bit folds both into one value:
        // 0x41 and 0x61 differ in 0x20, and both OR 0x20 give 0x61, so one compare finds either.
        if (foldable) {
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(block, bits), folded)));
        }
        // Otherwise the four cases are compared one by one. Unused slots repeat the first case, so
        // they add no false places.
        const __m128i equal = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, cases[0]), _mm_cmpeq_epi8(block, cases[1])),
            _mm_or_si128(_mm_cmpeq_epi8(block, cases[2]), _mm_cmpeq_epi8(block, cases[3])));
        return static_cast<unsigned>(_mm_movemask_epi8(equal));
    }
};

// The same, 32 bytes at a time, for processors with AVX2.
struct Test32 {
    static constexpr std::size_t kWidth = 32;
    bool foldable;
    __m256i bits;
    __m256i folded;
    __m256i cases[4];

    template <typename Anchor>
    __attribute__((target("avx2"))) explicit Test32(const Anchor& anchor)
        : foldable(anchor.foldable) {
        bits = _mm256_set1_epi8(anchor.foldBits);
        folded = _mm256_set1_epi8(anchor.folded);
        for (std::size_t i = 0; i < 4; ++i) {
            cases[i] = _mm256_set1_epi8(anchor.cases[i]);
        }
    }

    __attribute__((target("avx2"))) unsigned Mask(const char* at) const {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        if (foldable) {
            return static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(block, bits), folded)));
        }
        const __m256i equal = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, cases[0]), _mm256_cmpeq_epi8(block, cases[1])),
            _mm256_or_si256(_mm256_cmpeq_epi8(block, cases[2]),
                            _mm256_cmpeq_epi8(block, cases[3])));
        return static_cast<unsigned>(_mm256_movemask_epi8(equal));
    }
};

// Scans the blocks of `Test::kWidth` places from `start` on, while the text may still start in
// the block, for a place where both anchors are met and `startsAt` finds the text; returns it, or
// npos with `start` past the blocks scanned. Inlined, so that the tests are made with the
// processor's instructions of the caller.
template <typename Test, typename Anchor, typename StartsAt>
[[gnu::always_inline]] inline std::size_t
ScanWith(const Anchor& firstAnchor, const Anchor& secondAnchor, std::string_view bytes,
         std::size_t last, std::size_t& start, const StartsAt& startsAt) {
    const Test first(firstAnchor);
    const Test second(secondAnchor);
    const char* firstAt = bytes.data() + firstAnchor.index;
    const char* secondAt = bytes.data() + secondAnchor.index;
    // A block is scanned only while all of its starts are at or before `last`, so every load,
    // offset by an anchor's index, ends inside `bytes`. With 40 bytes and a 5-byte text, last is
    // 35, and 16-byte blocks start at 0 and 16; starts 32 to 35 are left to the caller.
    for (; start + Test::kWidth <= last + 1; start += Test::kWidth) {
        // A bit stays set only where both anchors hold one of their cases for the same start.
        unsigned mask = first.Mask(firstAt + start) & second.Mask(secondAt + start);
        // Clearing the lowest set bit visits candidates from left to right, so the first start
        // confirmed is the leftmost one in the block.
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t candidate = start + static_cast<std::size_t>(std::countr_zero(mask));
            if (startsAt(candidate)) {
                return candidate;
            }
        }
    }
    return std::string_view::npos;
}

template <typename Anchor, typename StartsAt>
std::size_t Scan16(const Anchor& first, const Anchor& second, std::string_view bytes,
                   std::size_t last, std::size_t& start, const StartsAt& startsAt) {
    return ScanWith<Test16>(first, second, bytes, last, start, startsAt);
}

template <typename Anchor, typename StartsAt>
__attribute__((target("avx2"))) std::size_t Scan32(const Anchor& first, const Anchor& second,
                                                   std::string_view bytes, std::size_t last,
                                                   std::size_t& start, const StartsAt& startsAt) {
    return ScanWith<Test32>(first, second, bytes, last, start, startsAt);
}

// Asked on first use, once the processor's features have surely been read at start-up.
bool HasAvx2() {
    // A function-local static is set once, on the first call, even when threads call at the same
    // time.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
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
    // Fills lower_ with the lowered form of every byte value, as LowerCp1250 gives it.
    for (std::size_t byte = 0; byte < lower_.size(); ++byte) {
        const char original = static_cast<char>(byte);
        LowerCp1250({&original, 1}, &lower_[byte]);
    }
    // How often each lowered byte is met in any of its cases.
    ByteCounts lowerCounts{};
    // The sample counts of every case of a byte add up under its lowered byte, so "e" and "E" are
    // rare or common together.
    for (std::size_t byte = 0; byte < sample.size(); ++byte) {
        lowerCounts[static_cast<unsigned char>(lower_[byte])] += sample[byte];
    }
    std::vector<std::size_t> byRarity(lowered_.size());
    for (std::size_t i = 0; i < byRarity.size(); ++i) {
        byRarity[i] = i;
    }
    // The positions of the text, sorted by how often their lowered byte is met in the sample,
    // rarest first. The sort is stable, so on a tie the earlier position comes first.
    std::stable_sort(byRarity.begin(), byRarity.end(), [&](std::size_t a, std::size_t b) {
        return lowerCounts[static_cast<unsigned char>(lowered_[a])] <
               lowerCounts[static_cast<unsigned char>(lowered_[b])];
    });
    SetAnchor(first_, byRarity.front());
    // A text of one byte uses that byte as both anchors.
    SetAnchor(second_, byRarity.size() > 1 ? byRarity[1] : byRarity.front());
}

void StoredNeedle::SetAnchor(Anchor& anchor, std::size_t index) {
    anchor.index = index;
    // Every byte value that lowers to the anchor's byte is a case. isCase keeps all of them for
    // the byte loop, `cases` keeps only as many as it holds, and caseCount goes on counting past
    // that.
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
    // With a single case, cases[1] repeats cases[0], so `differing` is 0 and the folded test
    // becomes an exact compare.
    const auto differing = static_cast<unsigned char>(anchor.cases[0] ^ anchor.cases[1]);
    anchor.foldable =
        anchor.caseCount == 1 || (anchor.caseCount == 2 && std::has_single_bit(differing));
    anchor.foldBits = static_cast<char>(differing);
    anchor.folded = static_cast<char>(anchor.cases[0] | anchor.foldBits);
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
#if defined(__x86_64__)
    // The vector scan runs only when neither anchor has more cases than `cases` holds. Otherwise
    // the byte loop tests every start from 0.
    if (first_.caseCount <= first_.cases.size() && second_.caseCount <= second_.cases.size()) {
        const auto startsAt = [&](std::size_t place) { return StartsAt(bytes, place); };
        // AVX2 is used only when the processor reports it. Either scan leaves `start` at the first
        // start its blocks did not cover.
        const std::size_t found = HasAvx2() ? Scan32(first_, second_, bytes, last, start, startsAt)
                                            : Scan16(first_, second_, bytes, last, start, startsAt);
        if (found != std::string_view::npos) {
            return found;
        }
    }
#endif
    // Covers the starts the blocks left, or every start when no vector scan ran. A start must pass
    // both anchors' isCase tables before the whole text is compared.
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
