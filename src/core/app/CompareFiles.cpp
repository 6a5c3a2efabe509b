/*
 * Compares two sides of files. Each side sorts its fingerprints once by bucketing and per-bucket
 * sorts, so that one merge over both sides marks every shared content. Each file of A is then
 * matched in turn by shared content, by path, then by name and size, else listed as only in A.
 * Last, B's files that nothing matched, neither by content nor by path or namesake in A, are
 * listed as only in B.
 */
#include "core/app/CompareFiles.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace kartotex {
namespace {

// The size is multiplied by this constant so that its bits spread before the XOR with the name's
// hash.
constexpr std::uint64_t kSpread = 0x9e3779b97f4a7c15ULL;

std::uint64_t HashOf(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

std::uint64_t NameAndSizeHash(const ComparedFile& file) {
    // Equal name and size always give equal hashes; a collision costs only a comparison, since
    // Namesake checks the name and size themselves.
    return HashOf(file.name) ^ (file.size * kSpread);
}

// Fingerprints are spread evenly over their values: laid into buckets by their first bits, a
// few to a bucket, then each bucket sorted, they are in order several times sooner than by one
// sort of them all.
std::vector<ComparedFiles::ContentOfFile> SortedContents(const std::vector<ComparedFile>& files) {
    const auto count = static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [](const auto& file) { return file.content; }));
    // About eight fingerprints to a bucket: 100 fingerprints give bit_width(12) = 4, so 16
    // buckets. With under 16, count / 8 is 0 or 1, and there are 2 buckets.
    const int bits = std::max(1, static_cast<int>(std::bit_width(count / 8)));
    const auto bucketOf = [bits](const ContentFingerprint& content) {
        // The leading `bits` bits of the high half pick the bucket.
        return static_cast<std::size_t>(content.high >> (64 - bits));
    };
    // One slot more than the buckets. Each bucket's count is kept one slot later, so that the
    // running sum below leaves each bucket's start in its own slot.
    std::vector<std::uint32_t> starts((std::size_t{1} << bits) + 1, 0);
    for (const ComparedFile& file : files) {
        if (file.content) {
            ++starts[bucketOf(*file.content) + 1];
        }
    }
    for (std::size_t bucket = 1; bucket < starts.size(); ++bucket) {
        starts[bucket] += starts[bucket - 1];
    }
    std::vector<ComparedFiles::ContentOfFile> contents(count);
    // Each bucket's next free place, starting at its start; after the fill each one has reached
    // the next bucket's start.
    std::vector<std::uint32_t> ends(starts.begin(), starts.end() - 1);
    for (std::uint32_t i = 0; i < files.size(); ++i) {
        if (files[i].content) {
            contents[ends[bucketOf(*files[i].content)]++] = {*files[i].content, i};
        }
    }
    for (std::size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
        // Each bucket is sorted only within its own range.
        std::sort(contents.begin() + starts[bucket], contents.begin() + starts[bucket + 1],
                  [](const auto& x, const auto& y) { return x.content < y.content; });
    }
    return contents;
}

// Marks the files of each side whose content the other side holds too: one pass over both
// sides' contents in their order.
void MarkSharedContents(const ComparedFiles& a, const ComparedFiles& b, std::vector<bool>& aInB,
                        std::vector<bool>& bInA) {
    const auto& x = a.contents();
    const auto& y = b.contents();
    std::size_t i = 0;
    std::size_t j = 0;
    // Merge of both sorted lists. On a match, every file of that content on both sides is marked,
    // and both positions move past the run: three copies in A and one in B mark all four.
    while (i < x.size() && j < y.size()) {
        if (x[i].content < y[j].content) {
            ++i;
        } else if (y[j].content < x[i].content) {
            ++j;
        } else {
            const ContentFingerprint shared = x[i].content;
            for (; i < x.size() && x[i].content == shared; ++i) {
                aInB[x[i].file] = true;
            }
            for (; j < y.size() && y[j].content == shared; ++j) {
                bInA[y[j].file] = true;
            }
        }
    }
}

JudgedBy JudgedAgainst(const ComparedFile& file, const ComparedFiles& other) {
    // Judged by content only when this file has a fingerprint and the other side has any
    // fingerprints at all.
    return file.content && !other.contents().empty() ? JudgedBy::Content : JudgedBy::NameAndSize;
}

} // namespace

std::string PathOf(const ComparedFile& file) {
    std::string path;
    path.reserve(file.folder.size() + 1 + file.name.size());
    path += file.folder;
    // The root's own files get no leading slash: folder "a/b" and name "c" give "a/b/c", while
    // folder "" gives "c".
    path += file.folder.empty() ? "" : "/";
    path += file.name;
    return path;
}

ComparedFiles::ComparedFiles(std::vector<ComparedFile> files)
    : files_(std::move(files)), byPath_(files_), contents_(SortedContents(files_)) {}

ComparedFiles::ComparedFiles(std::vector<ComparedFile> files, FilesByPath byPath)
    : files_(std::move(files)), byPath_(std::move(byPath)), contents_(SortedContents(files_)) {}

std::optional<std::uint32_t> ComparedFiles::AtPath(const ComparedFile& file) const {
    return byPath_.Find(files_, file.folder, file.name);
}

std::optional<std::uint32_t> ComparedFiles::Namesake(const ComparedFile& file) const {
    // The name table is built on the first call and then reused; byName_ is mutable so a const
    // side can build it.
    if (!byName_) {
        byName_.emplace(files_.size());
        for (std::uint32_t i = 0; i < files_.size(); ++i) {
            byName_->Add(NameAndSizeHash(files_[i]), i);
        }
    }
    return byName_->Find(NameAndSizeHash(file), [&](std::uint32_t i) {
        const ComparedFile& other = files_[i];
        // When both files have fingerprints, those already decided, so a namesake needs at least
        // one of them to lack one.
        return other.size == file.size && other.name == file.name &&
               (!file.content || !other.content);
    });
}

Comparison CompareFiles(const ComparedFiles& a, const ComparedFiles& b) {
    Comparison comparison;
    const std::vector<ComparedFile>& inA = a.files();
    const std::vector<ComparedFile>& inB = b.files();
    std::vector<bool> aInB(inA.size(), false);
    std::vector<bool> bInA(inB.size(), false);
    MarkSharedContents(a, b, aInB, bInA);
    std::vector<bool> bMet(inB.size(), false);
    for (std::size_t i = 0; i < inA.size(); ++i) {
        const ComparedFile& file = inA[i];
        // A file whose content B holds anywhere counts as the same, whatever its path.
        if (aInB[i]) {
            ++comparison.sameByContent;
            continue;
        }
        if (const std::optional<std::uint32_t> there = b.AtPath(file)) {
            const ComparedFile& other = inB[*there];
            // The matched file of B is marked so the second loop does not list it as only in B.
            bMet[*there] = true;
            const bool byContent = file.content && other.content;
            // With both fingerprints present and the content unshared, the two files differ by
            // content. Without both, an equal size counts as the same, and an unequal one differs
            // by name and size.
            if (!byContent && file.size == other.size) {
                ++comparison.sameByNameAndSize;
            } else {
                comparison.different.push_back(
                    {PathOf(file), byContent ? JudgedBy::Content : JudgedBy::NameAndSize});
            }
            continue;
        }
        if (const std::optional<std::uint32_t> namesake = b.Namesake(file)) {
            bMet[*namesake] = true;
            ++comparison.sameByNameAndSize;
            continue;
        }
        comparison.onlyInA.push_back({PathOf(file), JudgedAgainst(file, b)});
    }
    for (std::size_t i = 0; i < inB.size(); ++i) {
        // Skipped are B's files met by A's loop or sharing content with A.
        if (bMet[i] || bInA[i]) {
            continue;
        }
        const ComparedFile& file = inB[i];
        // A file of A at the same path whose content went elsewhere in B leaves this one new.
        const std::optional<std::uint32_t> there = a.AtPath(file);
        // A file at the same path in A meets this one unless both have fingerprints. Without such
        // a file, only a namesake in A meets it.
        const bool met =
            there ? !(file.content && inA[*there].content) : a.Namesake(file).has_value();
        if (!met) {
            comparison.onlyInB.push_back({PathOf(file), JudgedAgainst(file, a)});
        }
    }
    return comparison;
}

} // namespace kartotex
