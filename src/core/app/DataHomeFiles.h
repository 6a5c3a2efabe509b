#pragma once
// The files the program keeps in its data home: the catalogue in the folder "data", the scan
// filters and the file type table.

#include "core/store/Catalogue.h"

#include <filesystem>

namespace kartotex {

struct DataHomeFiles {
    std::filesystem::path home;
    CataloguePaths catalogue;
    std::filesystem::path schemes;   // schemes.idx
    std::filesystem::path fileTypes; // Asociace.idx
};

DataHomeFiles DataHomeFilesIn(const std::filesystem::path& home);

} // namespace kartotex
