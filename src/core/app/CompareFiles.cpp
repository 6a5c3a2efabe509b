#include "core/app/CompareFiles.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kartotex {
namespace {

struct ContentHash {
    std::size_t operator()(const ContentFingerprint& content) const {
        return static_cast<std::size_t>(content.low ^ (content.high * 0x9e3779b97f4a7c15ULL));
    }
};

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct NameAndSize {
    std::string_view name;
    std::uint64_t size = 0;
    bool operator==(const NameAndSize&) const = default;
};

struct NameAndSizeHash {
    std::size_t operator()(const NameAndSize& key) const {
        return std::hash<std::string_view>()(key.name) ^ (key.size * 0x9e3779b97f4a7c15ULL);
    }
};

// One side's files found by content, by path and by name and size.
class SideIndex final {
  public:
    explicit SideIndex(const std::vector<ComparedFile>& files) {
        byPath_.reserve(files.size());
        byName_.reserve(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const ComparedFile& file = files[i];
            byPath_.emplace(file.path, i);
            byName_.emplace(NameAndSize{NameOf(file.path), file.size}, i);
            if (file.content) {
                contents_.insert(*file.content);
            }
        }
    }

    bool Holds(const ContentFingerprint& content) const { return contents_.contains(content); }

    std::optional<std::size_t> AtPath(std::string_view path) const {
        const auto found = byPath_.find(path);
        return found == byPath_.end() ? std::nullopt : std::optional(found->second);
    }

    // A file of that name and size that, with `content`, is not told apart by fingerprints.
    std::optional<std::size_t> Namesake(const std::vector<ComparedFile>& files,
                                        std::string_view path, std::uint64_t size,
                                        const std::optional<ContentFingerprint>& content) const {
        const auto [first, last] = byName_.equal_range(NameAndSize{NameOf(path), size});
        for (auto it = first; it != last; ++it) {
            if (!content || !files[it->second].content) {
                return it->second;
            }
        }
        return std::nullopt;
    }

  private:
    std::unordered_set<ContentFingerprint, ContentHash> contents_;
    std::unordered_map<std::string_view, std::size_t> byPath_;
    std::unordered_multimap<NameAndSize, std::size_t, NameAndSizeHash> byName_;
};

} // namespace

Comparison CompareFiles(const std::vector<ComparedFile>& a, const std::vector<ComparedFile>& b) {
    Comparison comparison;
    const SideIndex inA(a);
    const SideIndex inB(b);
    std::vector<bool> bMet(b.size(), false);
    for (const ComparedFile& file : a) {
        if (file.content && inB.Holds(*file.content)) {
            ++comparison.sameByContent;
            continue;
        }
        if (const std::optional<std::size_t> there = inB.AtPath(file.path)) {
            const ComparedFile& other = b[*there];
            bMet[*there] = true;
            const bool byContent = file.content && other.content;
            if (!byContent && file.size == other.size) {
                ++comparison.sameByNameAndSize;
            } else {
                comparison.different.push_back(
                    {file.path, byContent ? JudgedBy::Content : JudgedBy::NameAndSize});
            }
            continue;
        }
        if (const std::optional<std::size_t> namesake =
                inB.Namesake(b, file.path, file.size, file.content)) {
            bMet[*namesake] = true;
            ++comparison.sameByNameAndSize;
            continue;
        }
        comparison.onlyInA.push_back(
            {file.path, file.content ? JudgedBy::Content : JudgedBy::NameAndSize});
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const ComparedFile& file = b[i];
        // A file of A at the same path whose content went elsewhere in B leaves this one new.
        const std::optional<std::size_t> there = inA.AtPath(file.path);
        const bool met = bMet[i] || (file.content && inA.Holds(*file.content)) ||
                         (there && !(file.content && a[*there].content)) ||
                         (!there && inA.Namesake(a, file.path, file.size, file.content));
        if (!met) {
            comparison.onlyInB.push_back(
                {file.path, file.content ? JudgedBy::Content : JudgedBy::NameAndSize});
        }
    }
    return comparison;
}

} // namespace kartotex
