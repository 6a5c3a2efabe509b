#pragma once
// A folder of the benchmark's own under the temporary folder, removed with everything in it
// afterwards, which may hold a catalogue.

#include "core/store/Catalogue.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kartotex {

class BenchFolder final {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kartotex-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The catalogue of a data home in the folder, its data files made.
    CataloguePaths Catalogue() const {
        const CataloguePaths paths = CataloguePathsIn(path_);
        EnsureDataFiles(paths);
        return paths;
    }

  private:
    std::filesystem::path path_;
};

} // namespace kartotex
