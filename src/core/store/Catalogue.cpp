#include "core/store/Catalogue.h"

#include "core/base/Files.h"
#include "core/store/CdList.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kartotex {
namespace {

// Whether the list file content describes exactly the data file of `dataSize` bytes: it was
// written to its last line end, reads without damage and its last block ends where the data
// file ends.
bool ListMatchesDataFile(const std::string& listBytes, std::uintmax_t dataSize) {
    if (!listBytes.empty() && listBytes.back() != '\n' && listBytes.back() != '\r') {
        return false;
    }
    const CdListReadResult list = ParseCdList(listBytes);
    if (list.damaged) {
        return false;
    }
    double end = 0;
    for (const CdEntry& entry : list.entries) {
        end = std::max(end, entry.position - 1 + entry.length);
    }
    return end == static_cast<double>(dataSize);
}

} // namespace

CataloguePaths CataloguePathsIn(const std::filesystem::path& dataHome) {
    CataloguePaths paths;
    paths.dataFolder = dataHome / "data";
    paths.listFile = paths.dataFolder / "cdlist.idx";
    paths.dataFile = paths.dataFolder / "cddata.idx";
    paths.listCopy = TemporaryCopyOf(paths.listFile);
    paths.dataCopy = TemporaryCopyOf(paths.dataFile);
    return paths;
}

bool EnsureDataFiles(const CataloguePaths& paths) {
    std::error_code error;
    std::filesystem::create_directories(paths.dataFolder, error);
    const bool data = EnsureFileExists(paths.dataFile);
    const bool list = EnsureFileExists(paths.listFile);
    return data && list;
}

void FinishInterruptedReplacement(const CataloguePaths& paths) {
    std::error_code error;
    const bool dataCopyLeft = std::filesystem::exists(paths.dataCopy, error);
    const bool listCopyLeft = std::filesystem::exists(paths.listCopy, error);
    if (dataCopyLeft) {
        // The data file was not replaced yet, so the old list file still describes it.
        std::remove(paths.dataCopy.c_str());
        std::remove(paths.listCopy.c_str());
        return;
    }
    if (!listCopyLeft) {
        return;
    }
    const std::optional<std::string> copy = ReadWholeFile(paths.listCopy);
    const std::uintmax_t dataSize = std::filesystem::file_size(paths.dataFile, error);
    if (copy && !error && ListMatchesDataFile(*copy, dataSize) &&
        ReplaceFileByCopy(paths.listFile, paths.listCopy)) {
        return;
    }
    std::remove(paths.listCopy.c_str());
}

} // namespace kartotex
