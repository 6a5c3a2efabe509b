/*
 * Maps a record's extras, the medium's identity and the scan choices, to the 17 columns of its row
 * and back, with every column's position set by one array that also records the schema step that
 * added it. The offsets line up only when a statement passes the same first parameter number to
 * ExtrasPlaceholders and BindExtras, and gives ExtrasFrom the result index where its column list
 * begins. A database older than a column's step reads NULL there, which ExtrasFrom takes as a
 * switch that is off.
 */
#include "core/companion/ExtrasColumns.h"

#include "core/companion/CompanionSchema.h"

#include <array>
#include <string_view>

namespace kartotex {
namespace {

struct Column {
    const char* name;
    int step; // the schema step that added it
};

// BindExtras and ExtrasFrom address each column as first plus its index here, so scan_filter is
// first+8 and scan_details is first+16.
constexpr std::array<Column, 17> kColumns{{{"label", 1},
                                           {"uuid", 1},
                                           {"file_system", 1},
                                           {"device", 1},
                                           {"mount_point", 1},
                                           {"total_bytes", 1},
                                           {"free_bytes", 1},
                                           {"scan_moment", 1},
                                           {"scan_filter", 1},
                                           {"scan_info", 1},
                                           {"scan_mp3", 1},
                                           {"scan_not_sub", 1},
                                           {"scan_ignore_empty", 1},
                                           {"scan_archives", 2},
                                           {"scan_all_tags", 3},
                                           {"scan_fingerprints", 4},
                                           {"scan_details", 6}}};

// The columns a database of schema `version` has, a later one read as NULL.
std::string ColumnsOfVersion(int version) {
    std::string joined;
    for (const Column& column : kColumns) {
        joined += joined.empty() ? "" : ", ";
        // For version 3, scan_fingerprints and scan_details come out as NULL, so the list keeps 17
        // entries and every offset still holds.
        joined += column.step <= version ? column.name : "NULL";
    }
    return joined;
}

std::optional<std::int64_t> Stored(const std::optional<std::uint64_t>& bytes) {
    return bytes ? std::optional(static_cast<std::int64_t>(*bytes)) : std::nullopt;
}

std::optional<std::uint64_t> Bytes(const std::optional<std::int64_t>& stored) {
    return stored ? std::optional(static_cast<std::uint64_t>(*stored)) : std::nullopt;
}

// Filter entries come from lines of schemes.idx, so none holds a line end.
std::string JoinedFilter(const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) {
        // {"*.mp3", "*.ogg"} becomes "*.mp3\n*.ogg".
        joined += joined.empty() ? "" : "\n";
        joined += entry;
    }
    return joined;
}

std::vector<std::string> SplitFilter(std::string_view joined) {
    std::vector<std::string> entries;
    while (!joined.empty()) {
        // Without a further line end, find gives npos, substr takes the rest and the loop ends, so
        // "*.mp3\n*.ogg" splits into two entries.
        const std::size_t end = joined.find('\n');
        entries.emplace_back(joined.substr(0, end));
        joined = end == std::string_view::npos ? std::string_view() : joined.substr(end + 1);
    }
    return entries;
}

std::optional<std::int64_t> Switch(const std::optional<ScanOptions>& choices,
                                   bool ScanOptions::*member) {
    // With no choices each switch column gets NULL; otherwise the chosen member is stored as 1 or
    // 0.
    return choices ? std::optional<std::int64_t>((*choices).*member ? 1 : 0) : std::nullopt;
}

} // namespace

const std::string& ExtrasColumnList() {
    // Built on the first call, for the version CompanionSchemaVersion reports.
    static const std::string list = ColumnsOfVersion(CompanionSchemaVersion());
    return list;
}

std::string ExtrasColumnsToRead(SqliteDatabase& db) {
    return ColumnsOfVersion(SchemaVersionOf(db));
}

std::string ExtrasPlaceholders(int first) {
    std::string placeholders;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        // ExtrasPlaceholders(3) yields "?3, ?4, ..., ?19", one for each of the 17 columns.
        placeholders += i == 0 ? "?" : ", ?";
        placeholders += std::to_string(first + static_cast<int>(i));
    }
    return placeholders;
}

void BindExtras(SqliteStatement& statement, int first, const RecordExtras& extras) {
    const MediumIdentity& medium = extras.medium;
    const std::optional<ScanOptions>& choices = extras.scanChoices;
    statement.Bind(first, medium.label)
        .Bind(first + 1, medium.uuid)
        .Bind(first + 2, medium.fileSystem)
        .Bind(first + 3, medium.device)
        .Bind(first + 4, medium.mountPoint)
        .Bind(first + 5, Stored(medium.totalBytes))
        .Bind(first + 6, Stored(medium.freeBytes))
        .Bind(first + 7, medium.scanMoment);
    // Without scan choices the filter is NULL, like the switches bound next.
    if (choices) {
        statement.Bind(first + 8, JoinedFilter(choices->filter));
    } else {
        statement.Bind(first + 8, std::optional<std::int64_t>());
    }
    statement.Bind(first + 9, Switch(choices, &ScanOptions::info))
        .Bind(first + 10, Switch(choices, &ScanOptions::mp3))
        .Bind(first + 11, Switch(choices, &ScanOptions::notSub))
        .Bind(first + 12, Switch(choices, &ScanOptions::ignoreEmpty))
        .Bind(first + 13, Switch(choices, &ScanOptions::archives))
        .Bind(first + 14, Switch(choices, &ScanOptions::allTags))
        .Bind(first + 15, Switch(choices, &ScanOptions::fingerprints))
        .Bind(first + 16, Switch(choices, &ScanOptions::details));
}

RecordExtras ExtrasFrom(const SqliteStatement& row, int first) {
    RecordExtras extras;
    MediumIdentity& medium = extras.medium;
    medium.label = row.Text(first);
    medium.uuid = row.Text(first + 1);
    medium.fileSystem = row.Text(first + 2);
    medium.device = row.Text(first + 3);
    medium.mountPoint = row.Text(first + 4);
    medium.totalBytes = Bytes(row.OptionalInteger(first + 5));
    medium.freeBytes = Bytes(row.OptionalInteger(first + 6));
    medium.scanMoment = row.Integer(first + 7);
    // The info switch decides whether the row has scan choices at all: BindExtras leaves it NULL
    // only when there were none, and then the filter and the other switches are not read.
    const std::optional<std::int64_t> info = row.OptionalInteger(first + 9);
    if (info) {
        ScanOptions choices;
        choices.filter = SplitFilter(row.Text(first + 8));
        choices.info = *info != 0;
        choices.mp3 = row.Integer(first + 10) != 0;
        choices.notSub = row.Integer(first + 11) != 0;
        choices.ignoreEmpty = row.Integer(first + 12) != 0;
        // Rows of scans made before archives could be listed have none.
        choices.archives = row.OptionalInteger(first + 13).value_or(0) != 0;
        // The later switches default to off in the same way, whether the row predates them or the
        // schema lacks the column and the read list supplied NULL.
        choices.allTags = row.OptionalInteger(first + 14).value_or(0) != 0;
        choices.fingerprints = row.OptionalInteger(first + 15).value_or(0) != 0;
        choices.details = row.OptionalInteger(first + 16).value_or(0) != 0;
        extras.scanChoices = std::move(choices);
    }
    return extras;
}

} // namespace kartotex
