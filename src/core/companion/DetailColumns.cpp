/*
 * Builds the SQL text and binds the values for the six media-detail columns of item_extras, all
 * from one column array, so that a statement's column list, its placeholders, its upsert clause,
 * the binding and the reading agree in position. The offsets line up only when a statement passes
 * the same first parameter number to DetailPlaceholders and BindDetails, and gives DetailsFrom the
 * result index where its column list begins.
 */
#include "core/companion/DetailColumns.h"

#include "core/companion/CompanionSchema.h"

#include <array>

namespace kartotex {
namespace {

// The order here fixes the offsets BindDetails and DetailsFrom use: first+3 is width and first+5
// is duration_ms.
constexpr std::array<const char*, kDetailColumnCount> kColumns{
    "taken", "camera_make", "camera_model", "width", "height", "duration_ms"};
// The schema step that added the columns.
constexpr int kDetailsStep = 6;

// Calls eachColumn with each index and puts ", " only between results, so no separator leads or
// trails.
std::string Joined(const auto& eachColumn) {
    std::string joined;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        joined += i == 0 ? "" : ", ";
        joined += eachColumn(i);
    }
    return joined;
}

template <typename Number> std::optional<std::int64_t> Stored(const std::optional<Number>& value) {
    return value ? std::optional(static_cast<std::int64_t>(*value)) : std::nullopt;
}

// A negative stored integer reads as unknown, just like NULL.
template <typename Number> std::optional<Number> Read(const SqliteStatement& row, int column) {
    const std::optional<std::int64_t> value = row.OptionalInteger(column);
    return value && *value >= 0 ? std::optional(static_cast<Number>(*value)) : std::nullopt;
}

} // namespace

const std::string& DetailColumnList() {
    static const std::string list = Joined([](std::size_t i) { return std::string(kColumns[i]); });
    return list;
}

std::string DetailColumnsToRead(SqliteDatabase& db) {
    // Below step 6 the six NULLs stand in for the columns, so every later column of the statement
    // keeps its position and DetailsFrom reads nothing.
    if (SchemaVersionOf(db) >= kDetailsStep) {
        return DetailColumnList();
    }
    return Joined([](std::size_t) { return std::string("NULL"); });
}

std::string DetailPlaceholders(int first) {
    return Joined(
        [first](std::size_t i) { return "?" + std::to_string(first + static_cast<int>(i)); });
}

// With flag 9 the first entry is "taken = CASE WHEN ?9 THEN excluded.taken ELSE taken END", and
// the other five follow the same pattern.
std::string DetailUpdates(int flag) {
    return Joined([flag](std::size_t i) {
        const std::string column = kColumns[i];
        return column + " = CASE WHEN ?" + std::to_string(flag) + " THEN excluded." + column +
               " ELSE " + column + " END";
    });
}

void BindDetails(SqliteStatement& statement, int first,
                 const std::optional<MediaDetails>& details) {
    const MediaDetails none;
    const MediaDetails& bound = details ? *details : none;
    // An empty string is bound as NULL, so an empty text and an unknown one read back alike.
    const auto text = [&](int column, const std::string& value) {
        if (value.empty()) {
            statement.Bind(column, std::optional<std::int64_t>());
        } else {
            statement.Bind(column, std::string_view(value));
        }
    };
    text(first, bound.taken);
    text(first + 1, bound.cameraMake);
    text(first + 2, bound.cameraModel);
    statement.Bind(first + 3, Stored(bound.width))
        .Bind(first + 4, Stored(bound.height))
        .Bind(first + 5, Stored(bound.durationMs));
}

std::optional<MediaDetails> DetailsFrom(const SqliteStatement& row, int first) {
    MediaDetails details;
    details.taken = row.Text(first);
    details.cameraMake = row.Text(first + 1);
    details.cameraModel = row.Text(first + 2);
    details.width = Read<std::uint32_t>(row, first + 3);
    details.height = Read<std::uint32_t>(row, first + 4);
    details.durationMs = Read<std::uint64_t>(row, first + 5);
    return details.Empty() ? std::nullopt : std::optional(std::move(details));
}

} // namespace kartotex
