#pragma once
// A record written out for other programs: CSV for a spreadsheet, one self-contained HTML page
// with the record's tree for a browser, or JSON lines as `kartotex show --json` prints them.

#include "core/base/ByteWriter.h"
#include "core/filedetails/MediaDetails.h"
#include "core/store/Record.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kartotex {

enum class ExportFormat { Csv, Html, Json };

// The details kept of a record's photos, videos and sounds, by row. An export of a record with
// some gives them after the other members: in CSV as the columns "taken", "cameraMake",
// "cameraModel", "width", "height" and "durationMs" (only when the record has any, so an export
// of a record without keeps its bytes), in JSON as members of each row that has them.
using DetailsByRow = std::unordered_map<std::size_t, MediaDetails>;

// "csv", "html" or "json"; nothing for any other name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// The format of an export into the file `fileName` whose kind was chosen as `chosenKind` (the
// file chooser's filter): the name's extension decides when it is csv, html or json in any
// letter case, the kind chosen only when it is none of them.
ExportFormat ExportFormatForFile(std::string_view fileName, ExportFormat chosenKind);

// One live row as a JSON object on one line, with exactly the members of the CSV header, and
// the member "record" first when a record's name is given; then the members of the details
// known, when given.
void WriteRowJson(const ItemView& item, ByteWriter& output,
                  std::optional<std::string_view> record = std::nullopt,
                  const MediaDetails* details = nullptr);

// Every live row in row order: a UTF-8 byte order mark (so a spreadsheet reads Czech letters
// right), a header row, one row an item, CR LF line ends. A field holding a separator, a quote
// or a control character is quoted, its text exact inside the quotes. A field that a
// spreadsheet would run as a formula (it begins with "=", "+", "-", "@", a TAB or a CR and holds
// more than that) gets a leading apostrophe, as spreadsheets take it: as text.
void WriteRecordCsv(const Record& record, ByteWriter& output, const DetailsByRow& details = {});
// One field of such a CSV row, quoted and guarded against formulas as those are.
void AppendCsvField(std::string_view text, ByteWriter& output);
void WriteRecordJson(const Record& record, ByteWriter& output, const DetailsByRow& details = {});
// The tree as the window shows it, folders folded, with sizes and comments; no scripts and
// nothing from outside the page. Control characters of the texts are numeric references, so
// the page holds none as it is.
void WriteRecordHtml(const Record& record, std::string_view recordName, ByteWriter& output);

void ExportRecord(const Record& record, std::string_view recordName, ExportFormat format,
                  ByteWriter& output, const DetailsByRow& details = {});

} // namespace kartotex
