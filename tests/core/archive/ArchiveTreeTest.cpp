#include "core/archive/ArchiveTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kartotex;

namespace {

ArchiveEntry File(std::string_view path, std::uint64_t size = 0) {
    ArchiveEntry entry;
    entry.path = path;
    entry.size = size;
    return entry;
}

ArchiveEntry Folder(std::string_view path) {
    ArchiveEntry entry;
    entry.path = path;
    entry.isFolder = true;
    return entry;
}

// The tree as "path/" for folders and "path size" for files, depth first in child order.
std::vector<std::string> Lines(const ArchiveTree& tree) {
    std::vector<std::string> lines;
    const auto walk = [&](const auto& self, std::uint32_t node, const std::string& above) -> void {
        for (std::uint32_t child = tree[node].firstChild; child != ArchiveTree::kNone;
             child = tree[child].nextSibling) {
            const ArchiveTree::Node& entry = tree[child];
            const std::string path = above + entry.name;
            lines.push_back(entry.isFolder ? path + "/ " + std::to_string(entry.size)
                                           : path + " " + std::to_string(entry.size));
            if (entry.isFolder) {
                self(self, child, path + "/");
            }
        }
    };
    walk(walk, ArchiveTree::kRoot, "");
    return lines;
}

std::vector<std::string> TreeOf(const std::vector<ArchiveEntry>& entries,
                                ArchiveLimits limits = {}) {
    ArchiveTree tree(limits);
    for (const ArchiveEntry& entry : entries) {
        tree.Add(entry);
    }
    tree.Finish();
    return Lines(tree);
}

} // namespace

TEST(ArchiveTreeTest, PathsNeverLeaveTheArchive) {
    struct Case {
        const char* stored;
        const char* kept; // the file's path in the tree
    };
    const Case cases[] = {
        {"../../etc/passwd", "etc/passwd"},
        {"/etc/shadow", "etc/shadow"},
        {"a/../../../b", "b"},
        {"a/./b//c", "a/b/c"},
        {"./x", "x"},
        {"a/b/../c", "a/c"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = TreeOf({File(c.stored, 1)});
        ASSERT_FALSE(lines.empty()) << c.stored;
        EXPECT_EQ(lines.back(), std::string(c.kept) + " 1") << c.stored;
    }
    // Names that come to nothing name the archive itself, which is no entry.
    EXPECT_TRUE(TreeOf({Folder("./"), File(".."), File("/")}).empty());
}

TEST(ArchiveTreeTest, ImpliedFoldersAreMadeAndFolderSizesSumEverythingBelow) {
    EXPECT_EQ(
        TreeOf({File("a/b/c.txt", 5), File("a/d.txt", 7), Folder("e/"), File("f", 1)}),
        (std::vector<std::string>{"a/ 12", "a/b/ 5", "a/b/c.txt 5", "a/d.txt 7", "e/ 0", "f 1"}));
}

TEST(ArchiveTreeTest, AnEntryListedAgainIsToldAnewAndAFolderStaysAFolder) {
    // A tar appended to names a file twice; the later one holds.
    EXPECT_EQ(TreeOf({File("a", 3), File("a", 9)}), (std::vector<std::string>{"a 9"}));
    // A folder listed after its files, and a "file" that turns out to hold entries.
    EXPECT_EQ(TreeOf({File("d/x", 2), Folder("d/"), File("f", 4), File("f/y", 1), File("f", 8)}),
              (std::vector<std::string>{"d/ 2", "d/x 2", "f/ 1", "f/y 1"}));
}

TEST(ArchiveTreeTest, NamesThatAreNotUtf8ReadAsTheCataloguesCodePage) {
    // "šum" in Windows-1250 bytes; a control character is kept as the walk keeps it.
    EXPECT_EQ(TreeOf({File("\x9Aum/\x01x")}), (std::vector<std::string>{"šum/ 0", "šum/\x01x 0"}));
}

TEST(ArchiveTreeTest, BoundsLeaveOutWhatExceedsThemAndCountIt) {
    ArchiveLimits limits;
    limits.nodes = 4; // the archive itself and three entries
    limits.depth = 3;
    limits.pathBytes = 16;
    ArchiveTree tree(limits);
    EXPECT_TRUE(tree.Add(File("a/b/c/d")));            // four names: too deep
    EXPECT_TRUE(tree.Add(File(std::string(17, 'x')))); // too long
    EXPECT_TRUE(tree.Add(File("a/b")));
    EXPECT_TRUE(tree.Add(File("c")));
    EXPECT_FALSE(tree.Add(File("d"))); // no room: the listing may stop
    EXPECT_TRUE(tree.Add(File("c")));  // a node already there needs no room
    EXPECT_EQ(tree.size(), 4U);
    EXPECT_EQ(tree.leftOut(), 3U);
}
