#pragma once
// The files of one side of a comparison found by their path: grouped by folder, a folder's files
// in the order of their names, so that a look-up is a look for the folder and a search among its
// files, and a run of look-ups in the order of paths (the companion's rows come so) walks each
// folder's files once from its first to its last.

#include "core/base/HashedRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct ComparedFile;

class FilesByPath final {
  public:
    explicit FilesByPath(const std::vector<ComparedFile>& files);

    // The first of `files` (those indexed) at that path.
    std::optional<std::uint32_t> Find(const std::vector<ComparedFile>& files,
                                      std::string_view folder, std::string_view name) const;

    // Looks up paths in the order of their bytes, as a walk over them: each folder's files are
    // passed once. A path out of that order is still found, by a search.
    class OrderedWalk final {
      public:
        OrderedWalk(const FilesByPath& index, const std::vector<ComparedFile>& files);
        // Calls `visit(i)` for each file at that path.
        template <typename Visit>
        void ForEachAt(std::string_view folder, std::string_view name, const Visit& visit) {
            if (!entered_ || folder != current_) {
                Enter(folder);
            }
            if (!folder_) {
                return;
            }
            for (std::uint32_t at = Seek(name); at < end_ && Name(at) == name; ++at) {
                visit(index_.order_[at]);
            }
        }

      private:
        void Enter(std::string_view folder);
        std::uint32_t Seek(std::string_view name);
        std::string_view Name(std::uint32_t at) const;

        const FilesByPath& index_;
        const std::vector<ComparedFile>& files_;
        std::vector<std::uint32_t> cursors_; // of each folder, in order_
        bool entered_ = false;
        std::string current_; // the folder looked up last (the caller's text may not last)
        std::optional<std::uint32_t> folder_; // its number, when the side has it
        std::uint32_t begin_ = 0;
        std::uint32_t end_ = 0;
    };

  private:
    struct Folder {
        std::uint32_t begin = 0; // in order_
        std::uint32_t end = 0;
    };

    std::optional<std::uint32_t> FolderOf(const std::vector<ComparedFile>& files,
                                          std::string_view folder) const;
    // Where `name` is or would be among the folder's files, by a search.
    std::uint32_t LowerBound(const std::vector<ComparedFile>& files, const Folder& folder,
                             std::string_view name) const;

    std::vector<std::uint32_t> order_; // the files by folder, then by name
    std::vector<Folder> folders_;
    HashedRows byFolder_; // the folders by their text
};

} // namespace kartotex
