#pragma once
// Files stored more than once in the catalogue: in several records, or twice in one. Files are
// gathered record by record, then sorted once, so the work is n log n in all the files.

#include "core/content/ContentFingerprint.h"
#include "core/store/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// By content: equal sizes and equal fingerprints, whatever the names.
enum class DuplicateKey { Name, NameAndSize, Content };

struct DuplicateMember {
    std::string record;
    std::string path; // on the medium
    std::uint64_t size = 0;
    std::string key; // of its item, which the window selects
};

struct DuplicateGroup {
    std::string name;                          // of the first copy, by which a user knows the group
    std::optional<ContentFingerprint> content; // by content, what every copy holds
    std::vector<DuplicateMember> members;      // in the order their records were added
    // What all the copies but the largest take.
    std::uint64_t wastedBytes = 0;
};

class DuplicateFinder final {
  public:
    explicit DuplicateFinder(DuplicateKey key) : key_(key) {}

    // The record's live files (folders are not compared). By content, `contents` holds the
    // fingerprint of each row that has one fitting it; files without one are only counted.
    void AddRecord(std::string_view recordName, const Record& record,
                   const std::vector<std::optional<ContentFingerprint>>& contents = {});

    // By content: the files left out for want of a fingerprint.
    std::size_t FilesWithoutFingerprint() const { return withoutFingerprint_; }

    // Groups of two or more, the most wasted bytes first, then by name.
    std::vector<DuplicateGroup> Groups() const;

  private:
    struct StoredFile {
        std::string name;
        std::uint64_t size;
        ContentFingerprint content;
        std::uint32_t record;
        std::string path;
        std::string key;
    };

    DuplicateKey key_;
    std::vector<std::string> records_;
    std::vector<StoredFile> files_;
    std::size_t withoutFingerprint_ = 0;
};

} // namespace kartotex
