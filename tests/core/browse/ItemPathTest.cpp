#include "core/browse/ItemPath.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(ItemPath, LocationFollowedByTheActualNameAsStored) {
    struct Case {
        CdItem item;
        std::string path;
    };
    CdItem renamed = MakeItem(3, "Song.MP3", "/media/cd/Album/", true, "x 2", "4");
    renamed.displayText = "shown otherwise";
    const Case cases[] = {
        {renamed, "/media/cd/Album/Song.MP3"},
        {MakeItem(2, "Album", "/media/cd/", false, "x 1", "0"), "/media/cd/Album"},
        // Made on Windows: kept as it is, so it is not found here and the medium is asked for.
        {MakeItem(1, "a.txt", "D:\\Music\\", true, "x 0", "4"), "D:\\Music\\a.txt"},
        {MakeItem(1, "a.txt", "D:\\Music", true, "x 0", "4"), "D:\\Music\\a.txt"},
        {MakeItem(1, "a.txt", "/media/cd", true, "x 0", "4"), "/media/cd/a.txt"},
        // The root has no name of its own, whatever its row says.
        {MakeItem(0, "cd", "/media/cd/", false, "", ""), "/media/cd/"},
    };
    for (const Case& c : cases) {
        ItemTable table;
        const std::size_t row = table.Append(c.item);
        EXPECT_EQ(ItemPathOnMedium(table[row]), c.path) << c.item.key;
    }
}

} // namespace
} // namespace kartotex
