#pragma once
// The statistics of space of every stored record, or of one, for `kartotex stats` and the
// statistics window: records loaded one at a time, each with its medium's capacity and free
// space from the companion database.

#include "core/app/RecordLoadSave.h"
#include "core/space/SpaceStatistics.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct CatalogueSpace {
    SpaceStatistics statistics;
    // What to tell of the list file, of records that did not load whole, and of a record asked
    // for that is not stored, in Czech; the figures hold what could be read.
    std::vector<std::string> problems;
    bool recordFound = true; // false: the record asked for is not stored
};

// The file type table of `file` as groups are told by it, read without writing anything: the
// built-in types when the file is missing, its sound rows when it is damaged.
FileTypeTable FileTypesToGroupBy(const std::filesystem::path& file);

// `only` names one record (exactly, else ignoring letter case); `progress` hears the percent of
// the records read.
CatalogueSpace GatherCatalogueSpace(const CataloguePaths& paths, const FileTypeTable& fileTypes,
                                    std::optional<std::string_view> only = std::nullopt,
                                    const ProgressCallback& progress = {});

} // namespace kartotex
