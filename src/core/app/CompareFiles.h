#pragma once
// Two sets of files compared, a record's or a folder's: which files of A are not in B, which
// only B has, and which both have with other contents. Two files are the same content when both
// have fingerprints and they are equal, wherever each lies; where either lacks one, a file of
// the same path, or else of the same name, with the same size counts as the same (a guess). A
// line is marked as judged by content only when its file has a fingerprint and the other side
// has fingerprints to compare it with; else by name and size. Each side's contents are sorted
// once, so that one pass over both meets every shared content; a path is found by its folder,
// then its name (FilesByPath), a name and size through a flat table of hashes made on the first
// need, and a path is made as text only for a file reported.

#include "core/app/FilesByPath.h"
#include "core/base/HashedRows.h"
#include "core/content/ContentFingerprint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct ComparedFile {
    // Under its root, folders joined by "/", empty for the root's own; held by the side's owner.
    std::string_view folder;
    std::string_view name;
    std::uint64_t size = 0;
    std::optional<ContentFingerprint> content;
};

// The file's path under its root.
std::string PathOf(const ComparedFile& file);

// One side's files made ready to be compared.
class ComparedFiles final {
  public:
    struct ContentOfFile {
        ContentFingerprint content;
        std::uint32_t file = 0;
    };

    ComparedFiles() : ComparedFiles(std::vector<ComparedFile>{}) {}
    explicit ComparedFiles(std::vector<ComparedFile> files);
    // With the table by path already made for `files`.
    ComparedFiles(std::vector<ComparedFile> files, FilesByPath byPath);

    const std::vector<ComparedFile>& files() const { return files_; }
    // The files' fingerprints in the order of the fingerprints.
    const std::vector<ContentOfFile>& contents() const { return contents_; }

    // The first file at the path of `file`.
    std::optional<std::uint32_t> AtPath(const ComparedFile& file) const;
    // The first file of the name and size of `file` that fingerprints do not tell apart from it.
    std::optional<std::uint32_t> Namesake(const ComparedFile& file) const;

  private:
    std::vector<ComparedFile> files_;
    FilesByPath byPath_;
    std::vector<ContentOfFile> contents_;
    mutable std::optional<HashedRows> byName_; // made on the first look for a namesake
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

Comparison CompareFiles(const ComparedFiles& a, const ComparedFiles& b);

} // namespace kartotex
