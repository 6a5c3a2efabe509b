#pragma once
// A temporary folder for the walk's tests, with helpers to lay out a small tree in it.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex::scantest {

namespace fs = std::filesystem;

class ScanTestFolder {
  public:
    ScanTestFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "walk-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~ScanTestFolder() {
        std::error_code ignored;
        // Folders a test made unreadable must be opened again to be removed.
        for (const fs::path& locked : locked_) {
            fs::permissions(locked, fs::perms::owner_all, ignored);
        }
        fs::remove_all(root_, ignored);
    }
    ScanTestFolder(const ScanTestFolder&) = delete;
    ScanTestFolder& operator=(const ScanTestFolder&) = delete;

    // The folder's path without a trailing "/".
    std::string Path() const { return root_.string(); }
    fs::path operator/(const std::string& relative) const { return root_ / relative; }

    void Folder(const std::string& relative) const { fs::create_directories(root_ / relative); }
    void File(const std::string& relative, std::string_view bytes = {}) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }
    void Link(const std::string& relative, const std::string& target) const {
        fs::create_symlink(target, root_ / relative);
    }
    void Lock(const std::string& relative) {
        fs::permissions(root_ / relative, fs::perms::none);
        locked_.push_back(root_ / relative);
    }

    // The names in the folder in the order the file system lists them.
    std::vector<std::string> ListingOrder(const std::string& relative) const {
        std::vector<std::string> names;
        DIR* dir = ::opendir((root_ / relative).c_str());
        while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (dir != nullptr) {
            ::closedir(dir);
        }
        return names;
    }

  private:
    fs::path root_;
    std::vector<fs::path> locked_;
};

} // namespace kartotex::scantest
