// The fields of the details kept of photos, videos and sounds (taken:, camera:, duration:,
// pixels:), which a search looks up beside the data file: an item without details matches none.

#include "core/search/Query.h"
#include "core/store/CdItemFormat.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kartotex {
namespace {

// Details by the item's name, as a search would look them up.
class DetailsByName final : public ItemDetailsLookup {
  public:
    explicit DetailsByName(std::map<std::string, MediaDetails> details)
        : details_(std::move(details)) {}
    const MediaDetails* Find(const QueryItem& item) const override {
        const auto found = details_.find(std::string(item.Text(TextField::ActualName)));
        return found == details_.end() ? nullptr : &found->second;
    }

  private:
    std::map<std::string, MediaDetails> details_;
};

// A: a photo of 24 Mpx by a Canon, taken in May 2019; B: a photo by a Nikon of 2 Mpx, taken on
// New Year's Eve 2020; C: a video of 90 minutes in Full HD; D: a song of 3:20; E: a file without.
const DetailsByName kDetails({
    {"A.jpg", {"2019-05-04 12:34:56", "Canon", "Canon EOS 5D Mark IV", 6000, 4000, {}}},
    {"B.jpg", {"2020-12-31 23:59:59", "NIKON CORPORATION", "NIKON D750", 1600, 1200, {}}},
    {"C.mp4", {"", "", "", 1920, 1080, 5'400'000}},
    {"D.flac", {"", "", "", {}, {}, 200'000}},
});

std::string Hits(const std::string& text, const ItemDetailsLookup* details = &kDetails) {
    const std::variant<Query, QueryError> parsed = ParseQuery(text);
    if (const auto* error = std::get_if<QueryError>(&parsed)) {
        ADD_FAILURE() << text << ": " << error->message;
        return "?";
    }
    const Query& query = std::get<Query>(parsed);
    std::string hits;
    std::size_t row = 1;
    for (const char* name : {"A.jpg", "B.jpg", "C.mp4", "D.flac", "E.txt"}) {
        std::string bytes;
        WriteCdItem(bytes, MakeItem(row++, name, "/cd/", true, "x 0", "4", 10));
        bytes.pop_back();
        StoredItem item;
        EXPECT_TRUE(SplitCdItem(bytes, item));
        if (query.MatchesStored(item, "R", details)) {
            hits += name[0];
        }
    }
    return hits;
}

TEST(QueryDetails, MatchesTheItemsWhoseDetailsFit) {
    const struct {
        const char* query;
        const char* hits;
    } cases[] = {
        {"taken:2019", "A"},          {"taken:2019-05-04", "A"},
        {"taken:>=2020", "B"},        {"taken:31.12.2020", "B"},
        {"taken:2019..2020", "AB"},   {"camera:canon", "A"},
        {"camera:NIKON", "B"},        {"camera:\"eos 5d\"", "A"},
        {"camera:*d750", "B"},        {"camera:sony", ""},
        {"duration:>1h", "C"},        {"duration:<=200", "D"},
        {"duration:3m..4m", "D"},     {"duration:90min", "C"},
        {"duration:>0", "CD"},        {"pixels:>12M", "A"},
        {"pixels:>=1,9mp", "ABC"},    {"pixels:<2M", "B"},
        {"-camera:canon", "BCDE"},    {"camera:canon OR duration:>1h", "AC"},
        {"ext:jpg pixels:>1k", "AB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hits(c.query), c.hits) << c.query;
    }
}

TEST(QueryDetails, WithoutDetailsToLookUpNothingMatchesThem) {
    for (const char* query : {"taken:2019", "camera:canon", "duration:>0", "pixels:>0"}) {
        EXPECT_EQ(Hits(query, nullptr), "") << query;
    }
    EXPECT_EQ(Hits("-camera:canon", nullptr), "ABCDE");
}

TEST(QueryDetails, OnlyAQueryTestingDetailsAsksForThem) {
    const struct {
        const char* query;
        bool asks;
    } cases[] = {
        {"img size:>1M", false},          {"foto -name:x", false}, {"taken:2019", true},
        {"x OR (y -camera:canon)", true}, {"duration:1h", true},   {"pixels:12M", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::get<Query>(ParseQuery(c.query)).AsksDetails(), c.asks) << c.query;
    }
}

TEST(QueryDetails, TellsWhatCannotBeRead) {
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {"duration:1d", "Nelze přečíst délku „duration:1d“ na pozici 1."},
        {"duration:5m..1m", "Obrácený rozsah „duration:5m..1m“ na pozici 1: začátek je za koncem."},
        {"pixels:12G", "Nelze přečíst číslo „pixels:12G“ na pozici 1."},
        {"taken:2019-13", "Nelze přečíst datum „taken:2019-13“ na pozici 1."},
    };
    for (const auto& c : cases) {
        const std::variant<Query, QueryError> parsed = ParseQuery(c.query);
        ASSERT_TRUE(std::holds_alternative<QueryError>(parsed)) << c.query;
        EXPECT_EQ(std::get<QueryError>(parsed).message, c.message) << c.query;
    }
}

} // namespace
} // namespace kartotex
