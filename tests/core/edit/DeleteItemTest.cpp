/*
 * Checks deleting items from a record: DeleteItem and ItemRemover blank a row's key, names and
 * link in the item table and drop its node from the tree, taking a folder's contents along. A user
 * delete of a non-empty folder asks the ConfirmNonEmptyFolder callback once per command and keeps
 * the answer in the caller's confirmed flag; pruning never asks and keeps folders with a file
 * below them. IsEmptyFolder looks only along kLastChild links. RecordBuilder gives each row a key
 * matching its row number, so tests name items as "x <row>" and check rows by index.
 */
#include "core/edit/DeleteItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// Builds rows the way a scan places them: each row's key is "x <row>".
class RecordBuilder {
  public:
    RecordBuilder() {
        CdItem root;
        root.key = ItemKey(0);
        root.displayText = "root";
        record.AddItem(root);
    }
    // Links the new row to relativeRow: kLastChild makes it a child of that row, kFirstSibling
    // puts it beside that row. The key is the row count before adding, so it equals the returned
    // row index.
    std::size_t Add(std::size_t relativeRow, const char* relationship, bool isFile,
                    const std::string& name) {
        CdItem item;
        item.key = ItemKey(record.items.ItemCount());
        item.parentKey = ItemKey(relativeRow);
        item.relationship = relationship;
        item.isFile = isFile;
        item.actualName = item.displayText = name;
        EXPECT_TRUE(record.AddItem(item)) << name;
        return record.items.ItemCount() - 1;
    }
    std::size_t Folder(std::size_t relativeRow, const char* relationship, const std::string& name) {
        return Add(relativeRow, relationship, false, name);
    }
    std::size_t File(std::size_t folderRow, const std::string& name) {
        return Add(folderRow, kLastChild, true, name);
    }
    Record record;
};

// Children in the tree's order, which can differ from the rows' order.
std::vector<std::string> ChildTexts(const Record& record, std::size_t row) {
    std::vector<std::string> texts;
    for (const std::size_t child : record.tree.Children(row)) {
        texts.emplace_back(record.items[child].displayText());
    }
    return texts;
}

// The folder "F" whose first entry is a file and which holds three sub-folders with a file each,
// placed as the walk places them.
struct FolderWithFileFirst {
    // Rows: F 1, a.txt 2, S1 3 with S1.txt 4, S2 5 with S2.txt 6, S3 7 with S3.txt 8, other.txt 9
    // under the root; ten with the root.
    FolderWithFileFirst() {
        folder = b.Folder(0, kLastChild, "F");
        firstFile = b.File(folder, "a.txt");
        for (const char* name : {"S1", "S2", "S3"}) {
            // The sub-folders link to a.txt with kFirstSibling, so F's own kLastChild link reaches
            // only a.txt; the tree still lists S3, S2, S1, a.txt under F.
            subFolders.push_back(b.Folder(firstFile, kFirstSibling, name));
            b.File(subFolders.back(), std::string(name) + ".txt");
        }
        other = b.File(0, "other.txt");
    }
    RecordBuilder b;
    std::size_t folder, firstFile, other;
    std::vector<std::size_t> subFolders;
};

TEST(DeleteItemTest, FileRemovesOneNodeAndBlanksItsRow) {
    FolderWithFileFirst f;
    Record& r = f.b.record;
    const std::size_t nodes = r.tree.NodeCount();
    const std::size_t live = r.items.LiveItemCount();
    bool confirmed = false;
    // Row 8 is S3.txt, a file, so no callback is given or needed.
    EXPECT_TRUE(DeleteItem(r, "x 8", DeleteMode::User, confirmed)); // S3.txt
    EXPECT_EQ(r.tree.NodeCount(), nodes - 1);
    EXPECT_EQ(r.items.LiveItemCount(), live - 1);
    const ItemView row = r.items[8];
    EXPECT_TRUE(row.key().empty() && row.relationship().empty() && row.actualName().empty() &&
                row.displayText().empty());
    EXPECT_EQ(row.parentKey(), "x 7"); // the rest of a deleted row stays
    EXPECT_EQ(r.items.ItemCount(), 10u);
    EXPECT_FALSE(confirmed);
}

// The one question covers F and all eight rows below, including S1 to S3, which reach F only
// through a.txt's sibling links.
TEST(DeleteItemTest, FolderWithFileFirstAndThreeSubFoldersGoesWhole) {
    FolderWithFileFirst f;
    Record& r = f.b.record;
    int questions = 0;
    bool confirmed = false;
    EXPECT_TRUE(DeleteItem(r, "x 1", DeleteMode::User, confirmed, [&] {
        ++questions;
        return true;
    }));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(r.items.LiveItemCount(), 2u); // root and other.txt
    EXPECT_EQ(r.tree.NodeCount(), 2u);
    for (std::size_t row = 1; row <= 8; ++row) {
        EXPECT_TRUE(r.items[row].key().empty()) << row;
    }
    EXPECT_EQ(ChildTexts(r, 0), std::vector<std::string>{"other.txt"});
}

TEST(DeleteItemTest, NoToTheNonEmptyFolderQuestionChangesNothing) {
    // A default-constructed ConfirmNonEmptyFolder must count as a no, like a callback answering
    // false.
    for (const bool withCallback : {true, false}) {
        FolderWithFileFirst f;
        Record& r = f.b.record;
        std::vector<CdItem> before;
        for (std::size_t row = 0; row < r.items.ItemCount(); ++row) {
            before.push_back(r.items[row].ToCdItem());
        }
        bool confirmed = false;
        ConfirmNonEmptyFolder no;
        if (withCallback) {
            no = [] { return false; };
        }
        EXPECT_FALSE(DeleteItem(r, "x 1", DeleteMode::User, confirmed, no));
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(r.items.LiveItemCount(), 10u);
        EXPECT_EQ(r.tree.NodeCount(), 10u);
        for (std::size_t row = 0; row < before.size(); ++row) {
            EXPECT_EQ(r.items[row].key(), before[row].key);
            EXPECT_EQ(r.items[row].parentKey(), before[row].parentKey);
            EXPECT_EQ(r.items[row].relationship(), before[row].relationship);
        }
        EXPECT_EQ(ChildTexts(r, 1), (std::vector<std::string>{"S3", "S2", "S1", "a.txt"}));
    }
}

// confirmed carries the answer between calls of one command: while true, non-empty folders go
// without asking; reset to false, the next one asks again.
TEST(DeleteItemTest, QuestionComesOncePerCommandAndNotAfterAYes) {
    RecordBuilder b;
    const std::size_t a = b.Folder(0, kLastChild, "A");
    b.File(a, "a.txt");
    const std::size_t c = b.Folder(a, kFirstSibling, "C");
    b.File(c, "c.txt");
    ItemRemover remover(b.record);
    int questions = 0;
    const ConfirmNonEmptyFolder yes = [&] {
        ++questions;
        return true;
    };
    bool confirmed = true; // already answered within this command
    EXPECT_TRUE(remover.DeleteItem("x 3", DeleteMode::User, confirmed, yes));
    EXPECT_EQ(questions, 0);
    confirmed = false; // a new command
    EXPECT_TRUE(remover.DeleteItem("x 1", DeleteMode::User, confirmed, yes));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(b.record.items.LiveItemCount(), 1u);
}

// S1 to S3 link to a.txt; deleting it must relink them to F so none points at a blank row.
TEST(DeleteItemTest, DeletingTheFirstEntryMovesLaterSubFoldersOntoTheFolder) {
    FolderWithFileFirst f;
    Record& r = f.b.record;
    bool confirmed = false;
    EXPECT_TRUE(DeleteItem(r, "x 2", DeleteMode::User, confirmed));
    for (const std::size_t sub : f.subFolders) {
        EXPECT_EQ(r.items[sub].parentKey(), "x 1");
        EXPECT_EQ(r.items[sub].relationship(), kLastChild);
    }
    // The tree keeps its order; the rows now also say where the folders belong.
    EXPECT_EQ(ChildTexts(r, 1), (std::vector<std::string>{"S3", "S2", "S1"}));
    EXPECT_EQ(r.items.LiveItemCount(), 9u);

    // A record rebuilt from the live rows, as a save and a load do, puts them under F again.
    Record reloaded;
    for (std::size_t row = 0; row < r.items.ItemCount(); ++row) {
        if (!r.items[row].key().empty()) {
            EXPECT_TRUE(reloaded.AddItem(r.items[row].ToCdItem())) << row;
        }
    }
    const auto folderRow = reloaded.items.FindItemRow("x 1");
    ASSERT_TRUE(folderRow);
    EXPECT_EQ(ChildTexts(reloaded, *folderRow), (std::vector<std::string>{"S1", "S2", "S3"}));

    // The folder is no longer empty of "4" children, and deleting it takes them along.
    EXPECT_FALSE(IsEmptyFolder(r, "x 1"));
    EXPECT_TRUE(DeleteItem(r, "x 1", DeleteMode::User, confirmed, [] { return true; }));
    EXPECT_EQ(r.items.LiveItemCount(), 2u);
    EXPECT_EQ(r.tree.NodeCount(), 2u);
}

// An unknown key, an empty key and a record without even a root all return false and change no
// row.
TEST(DeleteItemTest, UnknownKeyOrEmptyTreeDeletesNothing) {
    FolderWithFileFirst f;
    bool confirmed = false;
    EXPECT_FALSE(DeleteItem(f.b.record, "x 99", DeleteMode::User, confirmed));
    EXPECT_FALSE(DeleteItem(f.b.record, "", DeleteMode::User, confirmed));
    Record empty;
    EXPECT_FALSE(DeleteItem(empty, "x 0", DeleteMode::User, confirmed));
    EXPECT_EQ(f.b.record.items.LiveItemCount(), 10u);
}

// Rows: A 1, E1 2 under A, E2 3 and D 4 beside E1, DD 5 under D, song.mp3 6 under DD; seven with
// the root.
TEST(DeleteItemTest, PruningNeverAsksAndKeepsAFolderWithAFileBelowWhole) {
    RecordBuilder b;
    const std::size_t a = b.Folder(0, kLastChild, "A");
    const std::size_t empty1 = b.Folder(a, kLastChild, "E1");
    b.Folder(empty1, kFirstSibling, "E2");
    const std::size_t deep = b.Folder(empty1, kFirstSibling, "D");
    const std::size_t deeper = b.Folder(deep, kLastChild, "DD");
    b.File(deeper, "song.mp3");
    ItemRemover remover(b.record);
    bool confirmed = false;
    const ConfirmNonEmptyFolder never = [] {
        ADD_FAILURE() << "pruning asked";
        return true;
    };
    // A's "4" child E1 is empty, but removing it would move D (holding a file) onto A.
    EXPECT_TRUE(remover.IsEmptyFolder("x 1"));
    // A and D both have song.mp3 below them in the tree, so pruning keeps them though
    // IsEmptyFolder calls A empty.
    EXPECT_FALSE(remover.DeleteItem("x 1", DeleteMode::Pruning, confirmed, never));
    EXPECT_FALSE(remover.DeleteItem("x 4", DeleteMode::Pruning, confirmed, never));
    EXPECT_EQ(b.record.items.LiveItemCount(), 7u);

    // E1 holds nothing and no file lies below it, so it goes, and its siblings E2 and D move onto
    // A.
    EXPECT_TRUE(remover.DeleteItem("x 2", DeleteMode::Pruning, confirmed, never));
    EXPECT_EQ(b.record.items[3].parentKey(), "x 1"); // E2 and D now hang on A with "4"
    EXPECT_EQ(b.record.items[4].relationship(), kLastChild);
    EXPECT_FALSE(remover.IsEmptyFolder("x 1"));
    // Afterwards root, A, D, DD and song.mp3 remain: five rows and five nodes.
    EXPECT_TRUE(remover.DeleteItem("x 3", DeleteMode::Pruning, confirmed, never));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(b.record.items.LiveItemCount(), 5u);
    EXPECT_EQ(b.record.tree.NodeCount(), 5u);
}

// Rows: A 1, first 2, later 3 beside first, x.txt 4 in later, N 5, inner 6, innermost 7, Full 8,
// inner 9, y.txt 10.
TEST(IsEmptyFolderTest, FollowsOnlyLastChildLinks) {
    RecordBuilder b;
    const std::size_t a = b.Folder(0, kLastChild, "A");
    const std::size_t first = b.Folder(a, kLastChild, "first");
    const std::size_t later = b.Folder(first, kFirstSibling, "later");
    b.File(later, "x.txt");
    const std::size_t nested = b.Folder(0, kLastChild, "N");
    const std::size_t inner = b.Folder(nested, kLastChild, "inner");
    b.Folder(inner, kLastChild, "innermost");
    const std::size_t full = b.Folder(0, kLastChild, "Full");
    const std::size_t fullInner = b.Folder(full, kLastChild, "inner");
    b.File(fullInner, "y.txt");
    const Record& r = b.record;
    struct Case {
        const char* key;
        bool empty;
    } cases[] = {
        {"x 1", true},  // "later" hangs on "first" with "0" and does not count
        {"x 3", false}, // a folder holding a file
        {"x 4", false}, // a file
        {"x 5", true},  // empty folders nested three deep
        {"x 8", false}, // a file two levels down
        {"x 99", true}, // no such row
    };
    // An unknown key counts as empty here, whereas DeleteItem returns false for it.
    for (const Case& c : cases) {
        EXPECT_EQ(IsEmptyFolder(r, c.key), c.empty) << c.key;
    }
}

// Relinking makes A and B each the other's parent; both the emptiness check and the delete must
// end rather than loop, and the delete still removes both rows.
TEST(DeleteItemTest, DamagedLinksInACircleEnd) {
    RecordBuilder b;
    b.Folder(0, kLastChild, "A");
    b.Folder(1, kLastChild, "B");
    b.record.items.Relink(1, "x 2", kLastChild); // A names B, B names A
    EXPECT_TRUE(IsEmptyFolder(b.record, "x 1"));
    bool confirmed = false;
    EXPECT_TRUE(DeleteItem(b.record, "x 1", DeleteMode::User, confirmed, [] { return true; }));
    EXPECT_TRUE(b.record.items[1].key().empty());
    EXPECT_TRUE(b.record.items[2].key().empty());
    EXPECT_EQ(b.record.items.LiveItemCount(), 1u);
}

// Each folder is the kLastChild of the one before, fifty thousand deep; a walk taking one call
// frame per level could run out of stack at this depth.
TEST(DeleteItemTest, ChainOfFiftyThousandLevelsNeedsNoDeepStack) {
    RecordBuilder b;
    std::size_t folder = 0;
    constexpr std::size_t kDepth = 50000;
    for (std::size_t level = 0; level < kDepth; ++level) {
        folder = b.Folder(folder, kLastChild, "d");
    }
    EXPECT_TRUE(IsEmptyFolder(b.record, "x 1"));
    bool confirmed = false;
    EXPECT_TRUE(DeleteItem(b.record, "x 1", DeleteMode::Pruning, confirmed));
    EXPECT_EQ(b.record.items.LiveItemCount(), 1u);
    EXPECT_EQ(b.record.tree.NodeCount(), 1u);
}

} // namespace
} // namespace kartotex
