#pragma once
// A temporary folder for the walk's tests, with helpers to lay out a small tree in it.

#include "core/base/DirectoryStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex::scantest {

namespace fs = std::filesystem;

class ScanTestFolder {
  public:
    ScanTestFolder() = default;
    ~ScanTestFolder() {
        std::error_code ignored;
        // Folders a test made unreadable must be opened again to be removed.
        for (const fs::path& locked : locked_) {
            fs::permissions(locked, fs::perms::owner_all, ignored);
        }
    }
    ScanTestFolder(const ScanTestFolder&) = delete;
    ScanTestFolder& operator=(const ScanTestFolder&) = delete;

    // The folder's path without a trailing "/".
    std::string Path() const { return folder_.path().string(); }
    fs::path operator/(const std::string& relative) const { return folder_.path() / relative; }

    void Folder(const std::string& relative) const {
        fs::create_directories(folder_.path() / relative);
    }
    void File(const std::string& relative, std::string_view bytes = {}) const {
        fs::create_directories((folder_.path() / relative).parent_path());
        std::ofstream(folder_.path() / relative, std::ios::binary)
            .write(bytes.data(), std::ssize(bytes));
    }
    void Link(const std::string& relative, const std::string& target) const {
        fs::create_symlink(target, folder_.path() / relative);
    }
    void Lock(const std::string& relative) {
        fs::permissions(folder_.path() / relative, fs::perms::none);
        locked_.push_back(folder_.path() / relative);
    }

    // The names in the folder in the order the file system lists them.
    std::vector<std::string> ListingOrder(const std::string& relative) const {
        std::vector<std::string> names;
        const DirectoryStream listing(FileDescriptor(
            ::open((folder_.path() / relative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
        while (const dirent* entry = listing.valid() ? ::readdir(listing.get()) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        return names;
    }

  private:
    test::TempFolder folder_;
    std::vector<fs::path> locked_;
};

} // namespace kartotex::scantest
