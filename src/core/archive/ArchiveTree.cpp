#include "core/archive/ArchiveTree.h"

#include "core/base/Cp1250.h"
#include "core/base/SaturatingAdd.h"
#include "core/base/Utf8.h"

namespace kartotex {
namespace {

// The names of a stored path, made safe: none empty, none ".", and ".." spent on the name
// before it, never above the archive.
std::vector<std::string_view> SafeNames(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t end = path.find('/');
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
            continue;
        }
        names.push_back(name);
    }
    return names;
}

} // namespace

ArchiveTree::ArchiveTree(ArchiveLimits limits) : limits_(limits) {
    Node root;
    root.isFolder = true;
    nodes_.push_back(std::move(root));
}

std::uint32_t ArchiveTree::ChildNamed(std::uint32_t parent, std::string_view name, bool& made) {
    const bool utf8 = IsUtf8(name);
    if (!utf8) {
        nameText_ = DecodeCp1250(name);
    }
    const std::string_view text = utf8 ? name : std::string_view(nameText_);
    lookupKey_.assign(reinterpret_cast<const char*>(&parent), sizeof parent).append(text);
    const auto found = byParentAndName_.find(lookupKey_);
    made = found == byParentAndName_.end();
    if (!made) {
        return found->second;
    }
    if (nodes_.size() >= limits_.nodes) {
        return kNone;
    }
    const auto node = static_cast<std::uint32_t>(nodes_.size());
    Node child;
    child.name.assign(text);
    child.parent = parent;
    nodes_.push_back(std::move(child));
    Node& above = nodes_[parent];
    above.isFolder = true;
    if (above.lastChild == kNone) {
        above.firstChild = node;
    } else {
        nodes_[above.lastChild].nextSibling = node;
    }
    above.lastChild = node;
    byParentAndName_.emplace(lookupKey_, node);
    return node;
}

bool ArchiveTree::Add(const ArchiveEntry& entry) {
    // An empty path is a name the library could not read.
    if (entry.path.empty() || entry.path.size() > limits_.pathBytes) {
        ++leftOut_;
        return true;
    }
    const std::vector<std::string_view> names = SafeNames(entry.path);
    if (names.empty()) {
        return true; // the archive's own folder, as a tar names it with "./"
    }
    if (names.size() > limits_.depth) {
        ++leftOut_;
        return true;
    }
    std::uint32_t node = kRoot;
    bool made = false;
    for (const std::string_view name : names) {
        node = ChildNamed(node, name, made);
        if (node == kNone) {
            ++leftOut_;
            return false;
        }
    }
    Node& placed = nodes_[node];
    // A folder stays one; a file listed again is told anew.
    if (entry.isFolder && placed.firstChild == kNone) {
        placed.isFolder = true;
    }
    if (!placed.isFolder) {
        placed.size = entry.size;
    }
    if (made || placed.isFolder == entry.isFolder) {
        placed.created = entry.created;
        placed.accessed = entry.accessed;
        placed.modified = entry.modified;
    }
    return true;
}

void ArchiveTree::Finish() {
    for (Node& node : nodes_) {
        if (node.isFolder) {
            node.size = 0;
        }
    }
    // A node is made after the folders above it, so one pass from the last adds each node's
    // sum to its folder before that folder's own turn.
    for (std::size_t node = nodes_.size() - 1; node > kRoot; --node) {
        Node& above = nodes_[nodes_[node].parent];
        above.size = SaturatingAdd(above.size, nodes_[node].size);
    }
}

} // namespace kartotex
