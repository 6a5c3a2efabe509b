#pragma once
// The two catalogue files in the folder "data" of the data home: the list file names every
// stored record and says where its data lies; the data file holds the items of all records.

#include <filesystem>

namespace kartotex {

struct CataloguePaths {
    std::filesystem::path dataFolder;
    std::filesystem::path listFile; // data/cdlist.idx
    std::filesystem::path dataFile; // data/cddata.idx
    std::filesystem::path listCopy; // data/cdlist.$$$
    std::filesystem::path dataCopy; // data/cddata.$$$
};

CataloguePaths CataloguePathsIn(const std::filesystem::path& dataHome);

enum class DataFilesCreation { Ready, FolderFailed, FilesFailed };

// Creates the folder "data", and in it the data file and the list file empty, where they are
// missing; existing files are not touched.
DataFilesCreation EnsureDataFiles(const CataloguePaths& paths);

enum class ReplacementRecovery {
    NothingLeft, // no replacement was interrupted
    Finished,    // the new list took its place: the interrupted save is complete
    Discarded,   // the copies were removed: the catalogue is as it was before that save
    Failed,      // a copy could not be removed or renamed
};

// Finishes or discards a replacement of the catalogue files that a crash interrupted, so the
// list file and the data file agree: a list copy left alone (the data file was already
// replaced) takes the list file's place when it is complete and its blocks end exactly at the
// end of the data file; every other leftover copy is removed.
ReplacementRecovery FinishInterruptedReplacement(const CataloguePaths& paths);

} // namespace kartotex
