#pragma once
// The statistics of space written out: as text lines for the terminal, as one JSON object, and
// as CSV for a spreadsheet (the statistics window's export). The same figures in each.

#include "core/app/ExportOutput.h"
#include "core/app/Outcome.h"
#include "core/base/ByteWriter.h"
#include "core/space/SpaceStatistics.h"

namespace kartotex {

// Lines "name<TAB>value"; under a heading, its entries indented by two blanks with their fields
// separated by TABs; sizes as FormatSize writes them, texts as the command line prints them.
void WriteSpaceText(const SpaceStatistics& statistics, ByteWriter& output);
// One object on one line; sizes in bytes, exact.
void WriteSpaceJson(const SpaceStatistics& statistics, ByteWriter& output);
// A UTF-8 byte order mark, the header "section,name,record,path,files,bytes,capacity,freeBytes,
// modified" and one row a figure, CR LF line ends; sizes in bytes.
void WriteSpaceCsv(const SpaceStatistics& statistics, ByteWriter& output);

// The CSV into a file the user named, as an export of a record is written: never over a file
// the program keeps, through a copy that takes the file's place once whole.
Outcome ExportSpaceCsv(const KeptFiles& kept, const SpaceStatistics& statistics,
                       const std::filesystem::path& output);

} // namespace kartotex
