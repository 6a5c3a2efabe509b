#pragma once
// A record written out for other programs: CSV for a spreadsheet, one self-contained HTML page
// with the record's tree for a browser, or JSON lines as `kartotex show --json` prints them.

#include "core/base/ByteWriter.h"
#include "core/store/Record.h"

#include <optional>
#include <string_view>

namespace kartotex {

enum class ExportFormat { Csv, Html, Json };

// "csv", "html" or "json"; nothing for any other name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// One live row as a JSON object on one line, with exactly the members of the CSV header, and
// the member "record" first when a record's name is given.
void WriteRowJson(const ItemView& item, ByteWriter& output,
                  std::optional<std::string_view> record = std::nullopt);

// Every live row in row order: a UTF-8 byte order mark (so a spreadsheet reads Czech letters
// right), a header row, one row an item, CR LF line ends.
void WriteRecordCsv(const Record& record, ByteWriter& output);
void WriteRecordJson(const Record& record, ByteWriter& output);
// The tree as the window shows it, folders folded, with sizes and comments; no scripts and
// nothing from outside the page.
void WriteRecordHtml(const Record& record, std::string_view recordName, ByteWriter& output);

void ExportRecord(const Record& record, std::string_view recordName, ExportFormat format,
                  ByteWriter& output);

} // namespace kartotex
