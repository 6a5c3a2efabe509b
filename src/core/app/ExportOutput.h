#pragma once
// A record's export written into a file the user named, for the window and the command line
// alike: never over a file the program keeps, never into a pipe or a device, and through a copy
// that takes the file's place only once whole.

#include "core/app/DataHomeFiles.h"
#include "core/app/Outcome.h"
#include "core/export/RecordExport.h"

#include <filesystem>
#include <string_view>

namespace kartotex {

// Where the program keeps its files: the data home, and the folder of the settings files.
struct KeptFiles {
    DataHomeFiles home;
    std::filesystem::path settingsFolder;
};

// Refuses an output that is a FIFO, a device or a socket (opening one could wait for ever or
// write into a device), and one that is a file the program keeps: anything in the catalogue's
// folder "data" (list, data, lock, their copies and backups), schemes.idx and Asociace.idx with
// their copies and backups, anything in the settings folder; named directly, through a link or
// as another hard link of such a file. Succeeds with nothing to tell otherwise.
Outcome CheckExportOutput(const KeptFiles& kept, const std::filesystem::path& output);

// After the check above, writes the export into a fresh copy beside the file (beside a link's
// target, so the link stays) and renames it over the file. A failure, a full disk included,
// leaves the file as it was.
Outcome ExportRecordIntoFile(const KeptFiles& kept, const Record& record,
                             std::string_view recordName, ExportFormat format,
                             const std::filesystem::path& output, const DetailsByRow& details = {});

} // namespace kartotex
