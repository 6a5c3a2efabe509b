/*
 * Writes a SpaceStatistics value in three formats through a ByteWriter: tab-separated text, a
 * single-line JSON object, and CSV. Small helpers in the anonymous namespace each emit one line,
 * one member or one row. The three writers walk the same sections in the same order: totals, file
 * groups, largest folders and files, oldest and newest, records, media. ExportSpaceCsv wraps the
 * CSV writer to replace a file on disk.
 */
#include "core/app/SpaceReport.h"

#include "core/app/Messages.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/browse/FormatSize.h"
#include "core/export/RecordExport.h"

#include <optional>
#include <string_view>

namespace kartotex {
namespace {

// Used for the three totals at the top of the text report; the caller formats the value
// beforehand.
void TextLine(ByteWriter& output, std::string_view name, std::string_view value) {
    output.Append(name);
    output.Append('\t');
    output.Append(value);
    output.EndLine();
}

// The heading line is written even when `places` is empty, so every section shows in the text
// report.
void TextPlaces(ByteWriter& output, std::string_view heading,
                const std::vector<PlaceInRecord>& places) {
    output.Append(heading);
    output.EndLine();
    for (const PlaceInRecord& place : places) {
        output.AppendIndent(2);
        output.Append(FormatSize(place.bytes));
        output.Append('\t');
        output.AppendPrinted(place.record);
        output.Append('\t');
        output.AppendPrinted(place.path);
        output.EndLine();
    }
}

// With no file the name stands alone on its line, with no trailing TAB.
void TextDated(ByteWriter& output, std::string_view name, const std::optional<DatedFile>& file) {
    output.Append(name);
    if (file) {
        output.Append('\t');
        output.AppendPrinted(file->modified);
        output.Append('\t');
        output.AppendPrinted(file->record);
        output.Append('\t');
        output.AppendPrinted(file->path);
    }
    output.EndLine();
}

// Writes only the quoted key and the colon; callers place the commas between members themselves.
void JsonMember(ByteWriter& output, std::string_view name) {
    output.AppendJsonString(name);
    output.Append(':');
}

void JsonNumber(ByteWriter& output, std::string_view name, std::uint64_t value) {
    JsonMember(output, name);
    output.AppendNumber(value);
}

void JsonText(ByteWriter& output, std::string_view name, std::string_view text) {
    JsonMember(output, name);
    output.AppendJsonString(text);
}

// Begins with its own ',', so it must follow at least one earlier member of the enclosing object.
// Each entry becomes an object filled by `write`; two entries give [{...},{...}].
template <typename Entry, typename Write>
void JsonArray(ByteWriter& output, std::string_view name, const std::vector<Entry>& entries,
               Write write) {
    output.Append(',');
    JsonMember(output, name);
    output.Append('[');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        output.Append(i == 0 ? "{" : ",{");
        write(entries[i]);
        output.Append('}');
    }
    output.Append(']');
}

// Also begins with the separating comma; a missing file is written as null rather than left out,
// so the key is always present.
void JsonDated(ByteWriter& output, std::string_view name, const std::optional<DatedFile>& file) {
    output.Append(',');
    JsonMember(output, name);
    if (!file) {
        output.Append("null");
        return;
    }
    output.Append('{');
    JsonText(output, "record", file->record);
    output.Append(',');
    JsonText(output, "path", file->path);
    output.Append(',');
    JsonText(output, "modified", file->modified);
    output.Append('}');
}

// capacity and freeBytes appear only when known, so a record object has three to five members.
void JsonRecord(ByteWriter& output, const RecordSpace& space) {
    JsonText(output, "name", space.name);
    output.Append(',');
    JsonNumber(output, "bytes", space.bytes);
    output.Append(',');
    JsonNumber(output, "files", space.files);
    if (space.capacity) {
        output.Append(',');
        JsonNumber(output, "capacity", *space.capacity);
    }
    if (space.freeBytes) {
        output.Append(',');
        JsonNumber(output, "freeBytes", *space.freeBytes);
    }
}

// One CSV row; a number left out is an empty field.
struct CsvRow {
    // Every field defaults to empty, so each call's designated initializers set only the columns
    // its section uses.
    std::string_view section = {};
    std::string_view name = {};
    std::string_view record = {};
    std::string_view path = {};
    std::optional<std::uint64_t> files = {};
    std::optional<std::uint64_t> bytes = {};
    std::optional<std::uint64_t> capacity = {};
    std::optional<std::uint64_t> freeBytes = {};
    std::string_view modified = {};
};

// Fields follow the header's column order: the three texts through AppendCsvField, then the four
// numbers bare or empty, then modified; each row ends with an explicit CR LF.
void WriteCsvRow(ByteWriter& output, const CsvRow& row) {
    AppendCsvField(row.section, output);
    for (const std::string_view text : {row.name, row.record, row.path}) {
        output.Append(',');
        AppendCsvField(text, output);
    }
    for (const std::optional<std::uint64_t>& number :
         {row.files, row.bytes, row.capacity, row.freeBytes}) {
        output.Append(',');
        if (number) {
            output.AppendNumber(*number);
        }
    }
    output.Append(',');
    AppendCsvField(row.modified, output);
    output.EndLine("\r\n");
}

} // namespace

// A line is written for each of the kFileGroupCount groups, in kFileGroups order, even for a group
// with no files.
void WriteSpaceText(const SpaceStatistics& statistics, ByteWriter& output) {
    TextLine(output, messages::kStatsFiles, std::to_string(statistics.files));
    TextLine(output, messages::kStatsFolders, std::to_string(statistics.folders));
    TextLine(output, messages::kStatsBytes, FormatSize(statistics.bytes));
    output.Append(messages::kStatsByGroup);
    output.EndLine();
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        output.AppendIndent(2);
        output.Append(FileGroupName(kFileGroups[i]));
        output.Append('\t');
        output.AppendNumber(statistics.groups[i].files);
        output.Append('\t');
        output.Append(FormatSize(statistics.groups[i].bytes));
        output.EndLine();
    }
    TextPlaces(output, messages::kStatsLargestFolders, statistics.largestFolders);
    TextPlaces(output, messages::kStatsLargestFiles, statistics.largestFiles);
    TextDated(output, messages::kStatsOldest, statistics.oldest);
    TextDated(output, messages::kStatsNewest, statistics.newest);
    output.Append(messages::kStatsRecords);
    output.EndLine();
    for (const RecordSpace& space : statistics.records) {
        output.AppendIndent(2);
        output.Append(FormatSize(space.bytes));
        output.Append('\t');
        output.AppendNumber(space.files);
        output.Append('\t');
        output.AppendPrinted(space.name);
        output.EndLine();
    }
    output.Append(messages::kStatsMedia);
    output.EndLine();
    for (const RecordSpace& space : statistics.mediaByFree) {
        output.AppendIndent(2);
        output.Append(FormatSize(*space.freeBytes));
        // The capacity, when known, follows the free size as "<free> <kStatsFreeOf> <capacity>".
        if (space.capacity) {
            output.Append(' ');
            output.Append(messages::kStatsFreeOf);
            output.Append(' ');
            output.Append(FormatSize(*space.capacity));
        }
        output.Append('\t');
        output.AppendPrinted(space.name);
        output.EndLine();
    }
}

// Members go out in a fixed order with explicit commas. Each group carries both its key and its
// display name. The arrays and dated files that follow the groups array add their own leading
// commas.
void WriteSpaceJson(const SpaceStatistics& statistics, ByteWriter& output) {
    output.Append('{');
    JsonNumber(output, "files", statistics.files);
    output.Append(',');
    JsonNumber(output, "folders", statistics.folders);
    output.Append(',');
    JsonNumber(output, "bytes", statistics.bytes);
    output.Append(',');
    JsonMember(output, "groups");
    output.Append('[');
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        output.Append(i == 0 ? "{" : ",{");
        JsonText(output, "group", FileGroupKey(kFileGroups[i]));
        output.Append(',');
        JsonText(output, "name", FileGroupName(kFileGroups[i]));
        output.Append(',');
        JsonNumber(output, "files", statistics.groups[i].files);
        output.Append(',');
        JsonNumber(output, "bytes", statistics.groups[i].bytes);
        output.Append('}');
    }
    output.Append(']');
    // One writer serves both the largest-folders and the largest-files arrays, since both hold
    // PlaceInRecord.
    const auto place = [&output](const PlaceInRecord& entry) {
        JsonText(output, "record", entry.record);
        output.Append(',');
        JsonText(output, "path", entry.path);
        output.Append(',');
        JsonNumber(output, "bytes", entry.bytes);
    };
    JsonArray(output, "largestFolders", statistics.largestFolders, place);
    JsonArray(output, "largestFiles", statistics.largestFiles, place);
    JsonDated(output, "oldest", statistics.oldest);
    JsonDated(output, "newest", statistics.newest);
    const auto record = [&output](const RecordSpace& space) { JsonRecord(output, space); };
    JsonArray(output, "records", statistics.records, record);
    JsonArray(output, "mediaByFree", statistics.mediaByFree, record);
    output.Append('}');
    output.EndLine();
}

// The UTF-8 byte order mark comes first, before the header; every later section is flattened into
// rows told apart by the section column.
void WriteSpaceCsv(const SpaceStatistics& statistics, ByteWriter& output) {
    output.Append("\xEF\xBB\xBF");
    output.Append("section,name,record,path,files,bytes,capacity,freeBytes,modified");
    output.EndLine("\r\n");
    // The total row has no folders column, so statistics.folders does not appear in the CSV.
    WriteCsvRow(output, {.section = "total", .files = statistics.files, .bytes = statistics.bytes});
    for (std::size_t i = 0; i < kFileGroupCount; ++i) {
        WriteCsvRow(output, {.section = "group",
                             .name = FileGroupName(kFileGroups[i]),
                             .files = statistics.groups[i].files,
                             .bytes = statistics.groups[i].bytes});
    }
    // Each pair holds a pointer to its vector, so one loop writes both sections without copying
    // the vectors into the initializer list.
    for (const auto& [section, places] : {std::pair{"largestFolder", &statistics.largestFolders},
                                          std::pair{"largestFile", &statistics.largestFiles}}) {
        for (const PlaceInRecord& place : *places) {
            WriteCsvRow(output, {.section = section,
                                 .record = place.record,
                                 .path = place.path,
                                 .bytes = place.bytes});
        }
    }
    for (const auto& [section, file] :
         {std::pair{"oldest", &statistics.oldest}, std::pair{"newest", &statistics.newest}}) {
        // A missing oldest or newest file yields no row, where the JSON writes null.
        if (*file) {
            WriteCsvRow(output, {.section = section,
                                 .record = (*file)->record,
                                 .path = (*file)->path,
                                 .modified = (*file)->modified});
        }
    }
    // Records and media share one row shape: the record's name goes into the record column, and an
    // unknown capacity or free size leaves that field empty.
    for (const auto& [section, spaces] :
         {std::pair{"record", &statistics.records}, std::pair{"medium", &statistics.mediaByFree}}) {
        for (const RecordSpace& space : *spaces) {
            WriteCsvRow(output, {.section = section,
                                 .record = space.name,
                                 .files = space.files,
                                 .bytes = space.bytes,
                                 .capacity = space.capacity,
                                 .freeBytes = space.freeBytes});
        }
    }
}

Outcome ExportSpaceCsv(const KeptFiles& kept, const SpaceStatistics& statistics,
                       const std::filesystem::path& output) {
    // The check's own outcome is returned, so the refusal text is the one CheckExportOutput gives.
    if (Outcome allowed = CheckExportOutput(kept, output); !allowed.ok) {
        return allowed;
    }
    // The sink keeps only the first failure: once a write fails, `&&` skips WriteBytes for later
    // pieces. The lambda then returns false, which ReplaceFileWritten receives as its verdict.
    const bool whole = ReplaceFileWritten(output, [&statistics](int fd) {
        bool written = true;
        ByteWriter bytes([&written, fd](const std::string& piece) {
            written = written && WriteBytes(fd, piece);
        });
        WriteSpaceCsv(statistics, bytes);
        bytes.Flush();
        return written;
    });
    // A failed write is a warning naming the file, not an error.
    return whole ? Outcome::Success()
                 : Outcome::Failure(messages::ExportFileFailed(output.string()), Severity::Warning);
}

} // namespace kartotex
