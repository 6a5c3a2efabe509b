// The archive listing and the tree made of it: any bytes give a tree within its bounds, of
// names that are sound UTF-8 and never climb ("", ".", ".." or a "/" in a name), each below a
// folder made before it, with folder sizes that sum what lies below them.

#include "FuzzSupport.h"

#include "core/archive/ArchiveListing.h"
#include "core/archive/ArchiveTree.h"
#include "core/base/SaturatingAdd.h"
#include "core/base/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace kartotex;
using kartotex::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveLimits limits;
    limits.nodes = 20'000; // small enough that an input of millions of tiny entries meets it
    limits.depth = 16;
    limits.pathBytes = 512;
    ArchiveTree tree(limits);
    std::size_t told = 0;
    ListArchiveBytes(std::as_bytes(std::span(data, size)), [&](const ArchiveEntry& entry) {
        ++told;
        return tree.Add(entry);
    });
    tree.Finish();
    Require(tree.size() <= limits.nodes, "the tree stays within its bound of nodes");
    Require(tree.size() <= 1 + told * limits.depth, "each entry makes at most a path of nodes");
    std::vector<std::size_t> depth(tree.size(), 0);
    std::vector<std::uint64_t> below(tree.size(), 0);
    for (std::uint32_t node = static_cast<std::uint32_t>(tree.size()) - 1; node > 0; --node) {
        const ArchiveTree::Node& entry = tree[node];
        Require(!entry.name.empty() && entry.name != "." && entry.name != "..",
                "a name is never empty, \".\" or \"..\"");
        Require(entry.name.find('/') == std::string::npos, "a name holds no \"/\"");
        Require(IsUtf8(entry.name), "a name is UTF-8");
        Require(entry.parent < node && tree[entry.parent].isFolder,
                "a node lies below a folder made before it");
        below[entry.parent] = SaturatingAdd(below[entry.parent], entry.size);
        if (!entry.isFolder) {
            Require(entry.firstChild == ArchiveTree::kNone, "a file holds nothing");
        } else {
            Require(entry.size == below[node], "a folder's size sums what lies below it");
        }
    }
    for (std::uint32_t node = 1; node < tree.size(); ++node) {
        depth[node] = depth[tree[node].parent] + 1;
        Require(depth[node] <= limits.depth, "no path is deeper than the bound");
    }
    return 0;
}
