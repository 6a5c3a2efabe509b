#pragma once
// The tree of the record in memory: one node per item row, placed as the item's relationship
// says. A node placed with "4" becomes the last child of the node its parent key names; one
// placed with "0" becomes the first child of that node's parent. Children are kept in two
// lists (those put first, those put last) so that both placements cost O(1); only nodes that
// have had children hold lists.
//
// The const calls may be made from several threads at once (the tree shown while a worker
// exports the record); the calls that change the tree may not run beside any other.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kartotex {

class ItemTree final {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void Clear();

    // Adds the node of `row` at the top level.
    void AddRoot(std::size_t row);
    // Adds the node of `row` as the last child of the node of `relative`.
    void AddLastChild(std::size_t row, std::size_t relative);
    // Adds the node of `row` before all children of the parent of the node of `relative`.
    void AddFirstSibling(std::size_t row, std::size_t relative);

    // Removes the node of `row` with all its descendants.
    void Remove(std::size_t row);

    bool HasNode(std::size_t row) const;
    std::size_t NodeCount() const { return nodeCount_; }

    // The row of the parent node, kNone for a top-level node.
    std::size_t Parent(std::size_t row) const;
    // Children of `parent` in display order; kNone lists the top-level nodes.
    const std::vector<std::uint32_t>& Children(std::size_t parent) const;
    // The position of the node among its parent's children.
    std::size_t IndexInParent(std::size_t row) const;

  private:
    static constexpr std::uint32_t kNoParent = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t kNoLists = static_cast<std::uint32_t>(-1);

    struct Node {
        std::uint32_t parent = kNoParent;
        std::uint32_t indexInParent = 0;
        std::uint32_t lists = kNoLists; // in lists_
        bool present = false;
    };
    struct ChildLists {
        std::vector<std::uint32_t> putFirst; // newest first-placed child at the back
        std::vector<std::uint32_t> putLast;
        std::vector<std::uint32_t> ordered; // kept only while putFirst has children
        bool dirty = false;
    };

    // Lists changed since their order was last read. Their order is brought up to date when
    // first read, by one reader at a time; while none is stale, readers take no lock. A copy of
    // the tree has a lock of its own.
    struct Staleness {
        std::mutex ordering;
        std::atomic<std::size_t> lists = 0;
        Staleness() = default;
        Staleness(const Staleness& other) noexcept : lists(other.lists.load()) {}
        Staleness& operator=(const Staleness& other) noexcept {
            lists = other.lists.load();
            return *this;
        }
    };

    void Place(std::size_t row, std::uint32_t parent, bool first);
    ChildLists& ListsOf(std::uint32_t parent);
    void MarkStale(ChildLists& lists);
    // The children in display order, with their positions brought up to date.
    const std::vector<std::uint32_t>& Ordered(std::uint32_t parent) const;
    void BringUpToDate(ChildLists& lists) const;

    mutable std::vector<Node> nodes_;       // positions are filled in lazily
    mutable std::vector<ChildLists> lists_; // of the nodes that have had children
    mutable ChildLists topLevel_;
    mutable Staleness stale_;
    std::size_t nodeCount_ = 0;
};

} // namespace kartotex
