#pragma once
// A record's export written into a file the user named.

#include "core/export/RecordExport.h"

#include <filesystem>
#include <string_view>

namespace kartotex {

// Writes the export to the file's temporary copy, which then replaces the file, so an export
// that fails leaves the file as it was. False when the file could not be written whole.
bool ExportRecordToFile(const Record& record, std::string_view recordName, ExportFormat format,
                        const std::filesystem::path& file, const DetailsByRow& details = {});

} // namespace kartotex
