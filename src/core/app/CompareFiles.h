#pragma once
// Two sets of files compared, a record's or a folder's: which files of A are not in B, which
// only B has, and which both have with other contents. Two files are the same content when both
// have fingerprints and they are equal, wherever each lies; where either lacks one, a file of
// the same path, or else of the same name, with the same size counts as the same (a guess, and
// marked as one). Each side is indexed by flat tables of hashes, so the cost grows with the files.

#include "core/content/ContentFingerprint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct ComparedFile {
    std::string_view path; // under its root, folders joined by "/"; held by the side's owner
    std::uint64_t size = 0;
    std::optional<ContentFingerprint> content;
};

enum class JudgedBy { Content, NameAndSize };

struct ComparedLine {
    std::string path;
    JudgedBy by = JudgedBy::Content;
};

struct Comparison {
    std::vector<ComparedLine> onlyInA;   // in A's order
    std::vector<ComparedLine> onlyInB;   // in B's order
    std::vector<ComparedLine> different; // same path, other contents; in A's order
    std::size_t sameByContent = 0;
    std::size_t sameByNameAndSize = 0;

    bool AllOfAInB() const { return onlyInA.empty() && different.empty(); }
};

Comparison CompareFiles(const std::vector<ComparedFile>& a, const std::vector<ComparedFile>& b);

} // namespace kartotex
