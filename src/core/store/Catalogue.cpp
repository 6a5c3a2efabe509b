#include "core/store/Catalogue.h"

#include "core/base/Files.h"
#include "core/base/SaturatingAdd.h"
#include "core/store/CdList.h"

#include <algorithm>
#include <cstdint>

namespace kartotex {
namespace {

// Whether the list file content describes exactly the data file of `dataSize` bytes: it was
// written to its last line end, reads without damage and its last block ends where the data
// file ends. An entry whose position or length is not a whole number names no block.
bool ListMatchesDataFile(const std::string& listBytes, std::uintmax_t dataSize) {
    if (!listBytes.empty() && listBytes.back() != '\n' && listBytes.back() != '\r') {
        return false;
    }
    const CdListReadResult list = ParseCdList(listBytes);
    if (list.state != StoredFileState::Sound) {
        return false;
    }
    std::int64_t end = 0;
    for (const CdEntry& entry : list.entries) {
        if (entry.position != kNotWholeNumber && entry.length != kNotWholeNumber) {
            end = std::max(end, SaturatingAdd(entry.position - 1, entry.length));
        }
    }
    return static_cast<std::uintmax_t>(end) == dataSize;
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

DataFilesCreation EnsureDataFiles(const CataloguePaths& paths) {
    std::error_code error;
    std::filesystem::create_directories(paths.dataFolder, error);
    if (!std::filesystem::is_directory(paths.dataFolder, error)) {
        return DataFilesCreation::FolderFailed;
    }
    const bool data = EnsureFileExists(paths.dataFile);
    const bool list = EnsureFileExists(paths.listFile);
    return data && list ? DataFilesCreation::Ready : DataFilesCreation::FilesFailed;
}

ReplacementRecovery FinishInterruptedReplacement(const CataloguePaths& paths) {
    std::error_code error;
    const bool dataCopyLeft = std::filesystem::exists(paths.dataCopy, error);
    const bool listCopyLeft = std::filesystem::exists(paths.listCopy, error);
    const auto removed = [](const std::filesystem::path& copy) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        return !std::filesystem::exists(copy, ignored);
    };
    if (dataCopyLeft) {
        // The data file was not replaced yet, so the old list file still describes it.
        const bool dataRemoved = removed(paths.dataCopy);
        const bool listRemoved = removed(paths.listCopy);
        return dataRemoved && listRemoved ? ReplacementRecovery::Discarded
                                          : ReplacementRecovery::Failed;
    }
    if (!listCopyLeft) {
        return ReplacementRecovery::NothingLeft;
    }
    const FileContent copy = ReadWholeFile(paths.listCopy);
    const std::uintmax_t dataSize = std::filesystem::file_size(paths.dataFile, error);
    if (copy.read() && !error && ListMatchesDataFile(copy.bytes, dataSize) &&
        ReplaceFileByCopy(paths.listFile, paths.listCopy)) {
        return ReplacementRecovery::Finished;
    }
    return removed(paths.listCopy) ? ReplacementRecovery::Discarded : ReplacementRecovery::Failed;
}

} // namespace kartotex
