#include "core/app/CompareFiles.h"

#include "core/base/HashedRows.h"

#include <functional>

namespace kartotex {
namespace {

std::uint64_t HashOf(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

std::uint64_t HashOf(const ContentFingerprint& content) {
    return content.low ^ (content.high * 0x9e3779b97f4a7c15ULL);
}

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::uint64_t NameAndSizeHash(std::string_view path, std::uint64_t size) {
    return HashOf(NameOf(path)) ^ (size * 0x9e3779b97f4a7c15ULL);
}

// One side's files found by content, by path and by name and size. The tables by path and by
// name are built on the first lookup: where every file is found by its content, none is.
class SideIndex final {
  public:
    explicit SideIndex(const std::vector<ComparedFile>& files)
        : files_(files), contents_(files.size()) {
        for (std::uint32_t i = 0; i < files.size(); ++i) {
            if (files[i].content) {
                contents_.Add(HashOf(*files[i].content), i);
            }
        }
    }

    bool Holds(const ContentFingerprint& content) const {
        return contents_
            .Find(HashOf(content), [&](std::uint32_t i) { return *files_[i].content == content; })
            .has_value();
    }

    std::optional<std::size_t> AtPath(std::string_view path) const {
        if (!byPath_) {
            byPath_ = Indexed([](const ComparedFile& file) { return HashOf(file.path); });
        }
        return byPath_->Find(HashOf(path), [&](std::uint32_t i) { return files_[i].path == path; });
    }

    // The first file of that name and size that, with `content`, is not told apart by
    // fingerprints.
    std::optional<std::size_t> Namesake(std::string_view path, std::uint64_t size,
                                        const std::optional<ContentFingerprint>& content) const {
        if (!byName_) {
            byName_ = Indexed(
                [](const ComparedFile& file) { return NameAndSizeHash(file.path, file.size); });
        }
        const std::string_view name = NameOf(path);
        return byName_->Find(NameAndSizeHash(path, size), [&](std::uint32_t i) {
            const ComparedFile& file = files_[i];
            return file.size == size && NameOf(file.path) == name && (!content || !file.content);
        });
    }

  private:
    template <typename Hash> HashedRows Indexed(const Hash& hash) const {
        HashedRows rows(files_.size());
        for (std::uint32_t i = 0; i < files_.size(); ++i) {
            rows.Add(hash(files_[i]), i);
        }
        return rows;
    }

    const std::vector<ComparedFile>& files_;
    HashedRows contents_;
    mutable std::optional<HashedRows> byPath_;
    mutable std::optional<HashedRows> byName_;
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
                    {std::string(file.path),
                     byContent ? JudgedBy::Content : JudgedBy::NameAndSize});
            }
            continue;
        }
        if (const std::optional<std::size_t> namesake =
                inB.Namesake(file.path, file.size, file.content)) {
            bMet[*namesake] = true;
            ++comparison.sameByNameAndSize;
            continue;
        }
        comparison.onlyInA.push_back(
            {std::string(file.path), file.content ? JudgedBy::Content : JudgedBy::NameAndSize});
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const ComparedFile& file = b[i];
        // A file of A at the same path whose content went elsewhere in B leaves this one new.
        const std::optional<std::size_t> there = inA.AtPath(file.path);
        const bool met = bMet[i] || (file.content && inA.Holds(*file.content)) ||
                         (there && !(file.content && a[*there].content)) ||
                         (!there && inA.Namesake(file.path, file.size, file.content));
        if (!met) {
            comparison.onlyInB.push_back(
                {std::string(file.path), file.content ? JudgedBy::Content : JudgedBy::NameAndSize});
        }
    }
    return comparison;
}

} // namespace kartotex
