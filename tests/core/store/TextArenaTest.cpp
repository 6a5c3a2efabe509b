#include "core/store/TextArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// Texts of every size, the largest longer than a TextRef's length field can hold, read back
// from where they were first stored however many texts follow, and from a copy of the arena.
TEST(TextArena, KeepsTextsOfAnyLengthWhereTheyWereStored) {
    const std::vector<std::string> texts = {
        "x 0",  std::string(5 << 20, 'a'), "Žluťoučký kůň", std::string((1 << 24) + 5, 'b'), "",
        "konec"};
    TextArena arena;
    std::vector<TextRef> refs;
    std::vector<const char*> places;
    for (const std::string& text : texts) {
        refs.push_back(arena.Add(text));
        places.push_back(arena.Text(refs.back()).data());
    }
    for (int i = 0; i < 100000; ++i) {
        arena.Add("a text that fills chunk after chunk");
    }
    const TextArena copy = arena;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(arena.Text(refs[i]), texts[i]) << i;
        EXPECT_EQ(copy.Text(refs[i]), texts[i]) << i;
        if (!texts[i].empty()) {
            EXPECT_EQ(arena.Text(refs[i]).data(), places[i]) << i;
        }
    }
    EXPECT_TRUE(refs[4].empty());
}

// A text written into reserved room is kept only when asked; otherwise the next text takes
// the room.
TEST(TextArena, ReservedRoomBecomesATextOnlyWhenKept) {
    TextArena arena;
    const TextRef first = arena.Add("první");
    std::memcpy(arena.Reserve(10), "zahozeno", 8);
    std::memcpy(arena.Reserve(10), "drahý", 6);
    const TextRef kept = arena.Keep(6);
    const TextRef last = arena.Add("poslední");
    EXPECT_EQ(arena.Text(first), "první");
    EXPECT_EQ(arena.Text(kept), "drahý");
    EXPECT_EQ(arena.Text(last), "poslední");
    EXPECT_EQ(arena.Text(kept).data() + 6, arena.Text(last).data());
}

} // namespace
} // namespace kartotex
