/*
 * Checks ChunkedVector with small chunks. Appending past a chunk keeps earlier elements at their
 * addresses. Indexing and ForEach give the same order. A copy grows and changes apart from its
 * source, and clear leaves a container that can be filled again.
 */
#include "core/base/ChunkedVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

using SmallChunks = ChunkedVector<std::string, 2>; // four elements a chunk

std::vector<std::string> Contents(const SmallChunks& values) {
    std::vector<std::string> seen;
    values.ForEach([&seen](const std::string& value) { seen.push_back(value); });
    return seen;
}

TEST(ChunkedVectorTest, AppendsAcrossChunksWithoutMovingStoredElements) {
    SmallChunks values;
    values.push_back("0");
    // The address is taken before the growth, so the check after ten appends, spread over three
    // chunks, shows it never moved.
    const std::string* first = &values[0];
    for (int i = 1; i < 10; ++i) {
        values.push_back(std::to_string(i));
    }
    EXPECT_EQ(&values[0], first);
    ASSERT_EQ(values.size(), 10u);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], std::to_string(i));
    }
    EXPECT_EQ(Contents(values),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(ChunkedVectorTest, ACopyGrowsOnItsOwnAndClearEmpties) {
    SmallChunks values;
    for (int i = 0; i < 6; ++i) {
        values.push_back(std::to_string(i));
    }
    // Six elements end part-way into a second chunk; three more appends carry the copy into a
    // third.
    SmallChunks copy = values;
    copy.push_back("6");
    copy.push_back("7");
    copy.push_back("8");
    // Writing through the copy must leave the source's first element as it was.
    copy[0] = "zero";
    EXPECT_EQ(Contents(values), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Contents(copy),
              (std::vector<std::string>{"zero", "1", "2", "3", "4", "5", "6", "7", "8"}));

    copy.clear();
    EXPECT_TRUE(copy.empty());
    // An append after clear starts the contents again from one element.
    copy.push_back("again");
    EXPECT_EQ(Contents(copy), std::vector<std::string>{"again"});
}

} // namespace
} // namespace kartotex
