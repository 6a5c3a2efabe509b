/*
 * Derives the paths of the data home's files from the home folder alone; nothing on disk is read.
 */
#include "core/app/DataHomeFiles.h"

#include "core/scan/Schemes.h"

namespace kartotex {

DataHomeFiles DataHomeFilesIn(const std::filesystem::path& home) {
    return {home, CataloguePathsIn(home), home / kSchemesFileName, home / "Asociace.idx"};
}

} // namespace kartotex
