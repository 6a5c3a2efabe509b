#pragma once
// Files stored more than once in the catalogue: in several records, or twice in one. Files are
// gathered record by record, then sorted once, so the work is n log n in all the files.

#include "core/store/Record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

enum class DuplicateKey { Name, NameAndSize };

struct DuplicateMember {
    std::string record;
    std::string path; // on the medium
    std::uint64_t size = 0;
    std::string key; // of its item, which the window selects
};

struct DuplicateGroup {
    std::string name;
    std::vector<DuplicateMember> members; // in the order their records were added
    // What all the copies but the largest take.
    std::uint64_t wastedBytes = 0;
};

class DuplicateFinder final {
  public:
    explicit DuplicateFinder(DuplicateKey key) : key_(key) {}

    // The record's live files (folders are not compared).
    void AddRecord(std::string_view recordName, const Record& record);

    // Groups of two or more, the most wasted bytes first, then by name.
    std::vector<DuplicateGroup> Groups() const;

  private:
    struct StoredFile {
        std::string name;
        std::uint64_t size;
        std::uint32_t record;
        std::string path;
        std::string key;
    };

    DuplicateKey key_;
    std::vector<std::string> records_;
    std::vector<StoredFile> files_;
};

} // namespace kartotex
