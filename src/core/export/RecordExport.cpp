/*
 * Writes a record as CSV, JSON lines or an HTML page through a `ByteWriter`. CSV and JSON rows go
 * through `WriteLiveRows`, which skips deleted rows and lets `WriteInBatches` fill a separate
 * writer for each range of rows. `kTextMembers` and `kDetailMembers` name the CSV header columns
 * and the JSON members in one shared order, and `ForEachText` and `ForEachDetail` yield values in
 * that same order, so header and rows stay aligned. `ExportFormatForFile` picks the format by
 * extension before `ExportRecord` dispatches.
 */
#include "core/export/RecordExport.h"

#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace kartotex {
namespace {

// The text members after `size`, in the order of the JSON objects and the CSV columns.
constexpr std::string_view kTextMembers[] = {
    "name",  "location", "text",  "comment",    "created", "accessed", "modified",
    "title", "artist",   "album", "tagComment", "year",    "genre"};

// The members of the details, after the text members.
constexpr std::string_view kDetailMembers[] = {"taken", "cameraMake", "cameraModel",
                                               "width", "height",     "durationMs"};

// Visits each detail with its member, a text's as text (empty when not known) and a number's as
// digits (none when not known); `quoted` tells a text from a number.
template <typename Visit> void ForEachDetail(const MediaDetails& details, Visit visit) {
    // An unset number becomes an empty string, which JSON then leaves out and CSV writes as an
    // empty field.
    const auto number = [](const auto& value) {
        return value ? std::to_string(*value) : std::string();
    };
    const std::pair<std::string, bool> values[] = {
        {details.taken, true},           {details.cameraMake, true},
        {details.cameraModel, true},     {number(details.width), false},
        {number(details.height), false}, {number(details.durationMs), false}};
    // Keeps the values and `kDetailMembers` the same length, so no member is paired with another's
    // value.
    static_assert(std::size(values) == std::size(kDetailMembers));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        visit(kDetailMembers[i], values[i].first, values[i].second);
    }
}

template <typename Visit> void ForEachText(const ItemView& item, Visit visit) {
    const Mp3Texts mp3 = item.mp3();
    const std::string_view texts[] = {
        item.actualName(), item.location(), item.displayText(), item.comment(), item.created(),
        item.accessed(),   item.modified(), mp3.Title,          mp3.Artist,     mp3.Album,
        mp3.Comment,       mp3.Year,        mp3.Genre};
    // As with the details, a text added to one array and not the other fails to compile.
    static_assert(std::size(texts) == std::size(kTextMembers));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        visit(kTextMembers[i], texts[i]);
    }
}

// Writes every live row with `write` (given the row's details, or none), in row order, batches
// of rows on other threads.
template <typename Write>
void WriteLiveRows(const Record& record, ByteWriter& output, const DetailsByRow& details,
                   Write write) {
    WriteInBatches(
        record.items.ItemCount(),
        [&](std::size_t first, std::size_t end, ByteWriter& batch) {
            for (std::size_t row = first; row < end; ++row) {
                const ItemView item = record.items[row];
                // A row with an empty key is a deleted row and is written in no format.
                if (!item.key().empty()) {
                    // With no details at all, the hash lookup is skipped for every row.
                    const auto found = details.empty() ? details.end() : details.find(row);
                    write(item, found == details.end() ? nullptr : &found->second, batch);
                }
            }
        },
        output);
}

bool NeedsCsvQuotes(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes cover CR and LF, so a multi-line text stays one field; bytes from 0x80 up,
        // as in UTF-8 letters, need no quotes.
        if (byte < 0x20 || byte == 0x7F || c == ',' || c == '"') {
            return true;
        }
    }
    return false;
}

// What a spreadsheet runs as a formula when a cell begins with it; a lone "-" (an item without a
// comment) or "=" is plain text to it.
bool ReadAsFormula(std::string_view text) {
    // Needs at least two characters: "-5" is guarded, while a lone "-" or "=" is not.
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    return text.size() > 1 && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

} // namespace

void AppendCsvField(std::string_view text, ByteWriter& output) {
    const bool quoted = NeedsCsvQuotes(text);
    // The apostrophe goes inside the quotes: "=1,2" is written as "'=1,2" within double quotes.
    if (quoted) {
        output.Append('"');
    }
    if (ReadAsFormula(text)) {
        output.Append('\'');
    }
    // Doubles each quote: a"b is written a""b. With the quote at index 1, "a\"" and one more quote
    // are appended, leaving "b".
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        output.Append(text.substr(0, quote + 1));
        output.Append('"');
        text.remove_prefix(quote + 1);
    }
    output.Append(text);
    if (quoted) {
        output.Append('"');
    }
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    if (name == "csv") {
        return ExportFormat::Csv;
    }
    if (name == "html") {
        return ExportFormat::Html;
    }
    if (name == "json") {
        return ExportFormat::Json;
    }
    return std::nullopt;
}

ExportFormat ExportFormatForFile(std::string_view fileName, ExportFormat chosenKind) {
    // `extension()` keeps the dot: "Seznam.CSV" gives ".CSV", lowered to ".csv", and "csv" after
    // the dot gives `Csv`. A name like ".csv" has no extension to `std::filesystem`, so the chosen
    // kind is used.
    std::string extension = std::filesystem::path(fileName).extension().string();
    if (extension.empty()) {
        return chosenKind;
    }
    for (char& letter : extension) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    // An unknown extension such as ".txt" also falls back to the chosen kind.
    return ExportFormatNamed(std::string_view(extension).substr(1)).value_or(chosenKind);
}

// Sizes are written as exact digits, which a double-based JSON writer would round from 2^53 on.
void WriteRowJson(const ItemView& item, ByteWriter& output, std::optional<std::string_view> record,
                  const MediaDetails* details) {
    output.Append('{');
    // Only when a record name is passed, so a row printed alone can still say which record it is
    // from.
    if (record) {
        output.Append("\"record\":");
        output.AppendJsonString(*record);
        output.Append(',');
    }
    output.Append("\"key\":");
    output.AppendJsonString(item.key());
    output.Append(",\"parent\":");
    output.AppendJsonString(item.parentKey());
    output.Append(",\"rel\":");
    output.AppendJsonString(item.relationship());
    output.Append(item.isFile() ? ",\"file\":true,\"size\":" : ",\"file\":false,\"size\":");
    output.AppendNumber(item.size());
    ForEachText(item, [&](std::string_view member, std::string_view value) {
        output.Append(",\"");
        output.Append(member);
        output.Append("\":");
        output.AppendJsonString(value);
    });
    if (details != nullptr) {
        ForEachDetail(*details, [&](std::string_view member, const std::string& value, bool text) {
            // An unknown detail is left out of the object, not written as null or an empty string.
            if (value.empty()) {
                return;
            }
            output.Append(",\"");
            output.Append(member);
            output.Append("\":");
            if (text) {
                output.AppendJsonString(value);
            } else {
                // Numbers are written as bare digits, unquoted.
                output.Append(value);
            }
        });
    }
    output.Append('}');
    output.EndLine();
}

void WriteRecordJson(const Record& record, ByteWriter& output, const DetailsByRow& details) {
    WriteLiveRows(record, output, details,
                  [](const ItemView& item, const MediaDetails* found, ByteWriter& batch) {
                      WriteRowJson(item, batch, std::nullopt, found);
                  });
}

void WriteRecordCsv(const Record& record, ByteWriter& output, const DetailsByRow& details) {
    // Decided once for the whole record, so the header and every row have the same number of
    // columns.
    const bool withDetails = !details.empty();
    // A UTF-8 byte order mark comes before the header.
    output.Append("\xEF\xBB\xBFkey,parent,rel,file,size");
    for (const std::string_view member : kTextMembers) {
        output.Append(',');
        output.Append(member);
    }
    if (withDetails) {
        for (const std::string_view member : kDetailMembers) {
            output.Append(',');
            output.Append(member);
        }
    }
    output.EndLine("\r\n");
    // A default `MediaDetails` stands for a row without details, so the row still gets one field
    // for each detail column.
    const MediaDetails none;
    WriteLiveRows(record, output, details,
                  [&](const ItemView& item, const MediaDetails* found, ByteWriter& batch) {
                      AppendCsvField(item.key(), batch);
                      batch.Append(',');
                      AppendCsvField(item.parentKey(), batch);
                      batch.Append(',');
                      AppendCsvField(item.relationship(), batch);
                      batch.Append(item.isFile() ? ",true," : ",false,");
                      batch.AppendNumber(item.size());
                      ForEachText(item, [&batch](std::string_view, std::string_view value) {
                          batch.Append(',');
                          AppendCsvField(value, batch);
                      });
                      if (withDetails) {
                          ForEachDetail(found != nullptr ? *found : none,
                                        [&batch](std::string_view, const std::string& value, bool) {
                                            batch.Append(',');
                                            AppendCsvField(value, batch);
                                        });
                      }
                      batch.EndLine("\r\n");
                  });
}

void ExportRecord(const Record& record, std::string_view recordName, ExportFormat format,
                  ByteWriter& output, const DetailsByRow& details) {
    // HTML takes no details; only CSV and JSON write them.
    switch (format) {
    case ExportFormat::Csv:
        WriteRecordCsv(record, output, details);
        break;
    case ExportFormat::Html:
        WriteRecordHtml(record, recordName, output);
        break;
    case ExportFormat::Json:
        WriteRecordJson(record, output, details);
        break;
    }
}

} // namespace kartotex
