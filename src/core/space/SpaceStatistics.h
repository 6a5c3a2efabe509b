#pragma once
// What fills the catalogue: counts and bytes by file group, the largest folders and files, the
// oldest and newest modification, records by size and media by free space. Records are added one
// at a time, so only one need be in memory.

#include "core/space/FileGroup.h"
#include "core/store/Record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

inline constexpr std::size_t kLargestListed = 20;

struct GroupFigures {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// A folder or a file of a record, by its path on the medium.
struct PlaceInRecord {
    std::string record;
    std::string path;
    std::uint64_t bytes = 0;
    std::string key; // of its item, which the window selects
};

struct DatedFile {
    std::string record;
    std::string path;
    std::string modified; // the date text as stored
};

struct RecordSpace {
    std::string name;
    std::uint64_t bytes = 0; // of its files
    std::uint64_t files = 0;
    std::optional<std::uint64_t> capacity;  // of its medium, when the scan read it
    std::optional<std::uint64_t> freeBytes; // the same
};

struct SpaceStatistics {
    std::uint64_t files = 0;
    std::uint64_t folders = 0; // below the records' roots
    std::uint64_t bytes = 0;
    std::array<GroupFigures, kFileGroupCount> groups{}; // in the order of kFileGroups
    std::vector<PlaceInRecord> largestFolders;          // at most kLargestListed, largest first
    std::vector<PlaceInRecord> largestFiles;            // the same
    std::optional<DatedFile> oldest; // of the files whose modification reads as a date
    std::optional<DatedFile> newest;
    std::vector<RecordSpace> records;     // largest first
    std::vector<RecordSpace> mediaByFree; // records whose free space is known, most free first
};

class SpaceStatisticsGatherer final {
  public:
    explicit SpaceStatisticsGatherer(const FileTypeTable& fileTypes) : groups_(fileTypes) {}

    void AddRecord(std::string_view name, const Record& record,
                   std::optional<std::uint64_t> capacity = std::nullopt,
                   std::optional<std::uint64_t> freeBytes = std::nullopt);

    // Ties keep the order the records and their rows were added in.
    SpaceStatistics Result() const;

  private:
    struct Ranked {
        PlaceInRecord place;
        std::uint64_t found = 0; // the order it was met in
    };
    struct Dated {
        DatedFile file;
        std::int64_t order = 0;
    };
    // Keeps the kLargestListed largest of `ranked`, as a heap with the smallest on top.
    void Rank(std::vector<Ranked>& ranked, std::string_view record, const ItemView& item,
              std::uint64_t bytes);

    FileGroups groups_;
    SpaceStatistics totals_;
    std::vector<Ranked> folders_;
    std::vector<Ranked> files_;
    std::optional<Dated> oldest_;
    std::optional<Dated> newest_;
    std::uint64_t met_ = 0;
};

} // namespace kartotex
