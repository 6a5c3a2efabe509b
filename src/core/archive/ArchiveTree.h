#pragma once
// An archive's entries as a tree of folders and files, the way they would lie on a disk: paths
// made safe (no "..", no leading "/"), the folders a path implies made even when the archive
// does not list them, and bounds that keep a crafted archive from taking the memory.

#include "core/archive/ArchiveListing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartotex {

struct ArchiveLimits {
    std::size_t nodes = 1'000'000; // folders and files of one archive, implied folders included
    std::size_t depth = 64;        // names in one path
    std::size_t pathBytes = 4096;  // bytes of one path as stored
};

class ArchiveTree final {
  public:
    static constexpr std::uint32_t kRoot = 0; // the archive itself
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    struct Node {
        std::string name; // UTF-8; a name that is not UTF-8 reads as the catalogue's code page
        std::uint32_t parent = kNone;
        std::uint32_t firstChild = kNone; // children in the order the archive first names them
        std::uint32_t lastChild = kNone;
        std::uint32_t nextSibling = kNone;
        bool isFolder = false;
        std::uint64_t size = 0; // a folder's is the sum of the files below it, once Finish ran
        std::optional<std::int64_t> created, accessed, modified;
    };

    explicit ArchiveTree(ArchiveLimits limits = {});

    // Places an entry. A later entry of the same path tells its size and times anew (as a tar
    // appended to does); a path that holds other entries is a folder whatever it was listed as.
    // "." and empty names are dropped, ".." takes back the name before it but never leaves the
    // archive, and a leading "/" is dropped. An entry beyond a bound is left out; false once the
    // tree holds as many nodes as it may, so the listing can stop.
    bool Add(const ArchiveEntry& entry);

    // Sums the sizes of the folders; called once every entry is in.
    void Finish();

    const Node& operator[](std::uint32_t node) const { return nodes_[node]; }
    std::size_t size() const { return nodes_.size(); }
    // Entries left out for a bound or for a name that could not be read; a listing stopped at
    // the node bound counts one more.
    std::size_t leftOut() const { return leftOut_; }

  private:
    std::uint32_t ChildNamed(std::uint32_t parent, std::string_view name, bool& made);

    ArchiveLimits limits_;
    std::vector<Node> nodes_;
    // "parent number, name" to the node, so that a path finds its folders at once.
    std::unordered_map<std::string, std::uint32_t> byParentAndName_;
    std::string lookupKey_;
    std::string nameText_;
    std::size_t leftOut_ = 0;
};

} // namespace kartotex
