#pragma once
// What tells that the two catalogue files are still the ones the search index was built from:
// each file's size, modification time and inode, and a hash of the whole list file (small). A
// file replaced, rewritten or touched behind the program's back changes one of them.

#include "core/base/FileBytes.h"
#include "core/store/Catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kartotex {

struct FileFacts {
    std::int64_t size = -1; // -1: the file is missing
    std::int64_t modifiedNs = 0;
    std::int64_t inode = 0;

    bool operator==(const FileFacts&) const = default;
};

struct CatalogueFacts {
    FileFacts list;
    FileFacts data;
    std::int64_t listHash = 0;

    bool operator==(const CatalogueFacts&) const = default;
};

// Both catalogue files opened together, with their facts and the list file's bytes. The data
// file stays open, so its bytes are the ones the facts describe even if a writer replaces it.
struct OpenedCatalogue {
    bool read = false;   // false when a file is there but cannot be read
    FileDescriptor data; // not valid when the data file is missing
    std::uint64_t dataSize = 0;
    std::string listBytes;
    CatalogueFacts facts;
};

// Opens both files. With `lock`, the catalogue's lock is held while they are opened (and no
// longer), so that they are a pair a writer left, never the new data file beside the old list.
OpenedCatalogue OpenCatalogueFiles(const CataloguePaths& paths, bool lock);

// A hash of bytes that stays the same across builds and machines, as a stored one must.
std::int64_t ContentHash(std::string_view bytes);

} // namespace kartotex
